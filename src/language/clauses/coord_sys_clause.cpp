/*
 * Turns the text of a coordinate system into a projection number, a parameter block and bounds. An
 * earth or plane reader builds a temporary CSysClause, an optional affine part then changes its
 * parameters, and bounds are read last. The caller's `clause` is written only once all of it has
 * been read, so a failure leaves it unchanged.
 */
#include "language/clauses/coord_sys_clause.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "csys/clause.h"
#include "frame/errors.h"
#include "language/clauses/values.h"
#include "language/tokens/parser_state.h"
#include "messages/csys.h"
#include "messages/language.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxProjectionValues = 29;

std::optional<CSysClause> readEarth(ParserState& parser) {
  if (!lex_Accept(parser, Keyword::Projection)) return CSysClause{ZEPH_PROJ_LONLAT, csys_DefaultParams(), {}, 0};

  std::vector<Value> values;
  do {
    auto value = expr_EvaluateConstant(parser);
    if (!value) return std::nullopt;
    // At the limit the loop ends without taking the next comma. A 30th value therefore shows up
    // below as a comma still waiting, and is reported as too many.
    values.push_back(std::move(*value));
  } while (values.size() < kMaxProjectionValues && lex_Accept(parser, Keyword::Comma));

  auto system = csys_FromValues(values);
  // Also catches values beyond those the projection uses. A null `system` skips the test and is
  // returned as the failure it is.
  if (system && (system->valuesUsed < values.size() || lex_Is(parser, Keyword::Comma))) {
    return fail(msg::TooManyCoordSysValues, std::to_string(system->projection));
  }
  return system;
}

std::optional<CSysClause> readPlane(ParserState& parser) {
  const auto units = parse_UnitsClause(parser);
  if (!units) return std::nullopt;
  return CSysClause{ZEPH_PROJ_PLANE, csys_PlaneParams(*units), {}, 0};
}

bool readAffine(ParserState& parser, CSysParamBlock& params) {
  const auto units = parse_UnitsClause(parser);
  if (!units) return false;
  Affine affine{};
  for (double* coefficient : {&affine.a, &affine.b, &affine.c, &affine.d, &affine.e, &affine.f}) {
    // Each coefficient needs a comma before it, the first included, since it follows the units
    // name. The list of pointers fixes the order a to f.
    const auto number = lex_Expect(parser, Keyword::Comma) ? parse_NumberValue(parser) : std::nullopt;
    if (!number) return false;
    *coefficient = *number;
  }
  return csys_SetClauseAffine(params, *units, affine) || fail(msg::SingularAffine);
}

std::optional<RectD> readBounds(ParserState& parser) {
  const auto first = lex_Expect(parser, Keyword::Bounds) ? parse_NumberPoint(parser) : std::nullopt;
  const auto second = first ? parse_NumberPoint(parser) : std::nullopt;
  if (!second) return std::nullopt;
  return rect_NormalizeD({first->x, first->y, second->x, second->y});
}

}  // namespace

bool parse_CoordSysClause(ParserState& parser, CoordSysClause& clause, ClauseBounds bounds) {
  const bool earth = lex_Accept(parser, Keyword::Earth);
  if (!earth && !lex_Accept(parser, Keyword::NonEarth)) return true;

  auto system = earth ? readEarth(parser) : readPlane(parser);
  if (!system) return false;
  if (lex_Accept(parser, Keyword::Affine) && !readAffine(parser, system->params)) return false;

  const bool wanted = bounds == ClauseBounds::Wanted;
  // A plane with wanted bounds goes in even without the keyword, so that the lex_Expect in
  // readBounds fails on it.
  if (lex_Is(parser, Keyword::Bounds) || (wanted && !earth)) {
    system->bounds = readBounds(parser);
    if (!system->bounds) return false;
  }

  clause.projection = system->projection;
  clause.params = system->params;
  // Only an earth system can need the default here. It is computed after the affine part has gone
  // into the parameters.
  if (wanted) clause.bounds = system->bounds ? *system->bounds : csys_DefaultBounds(clause.projection, clause.params);
  return true;
}

}  // namespace zeph
