/*
 * Reads the registration of a raster image from a table definition and writes it back as text.
 * Reading goes in the order of the text: control points, coordinate system, options, styles. Only
 * then are the points converted and an affine fitted to them, since the units of the written
 * points may come after the points themselves. The result is filled step by step in one
 * RasterRegistration, which is dropped if a step fails. Writing leaves the affine out, because
 * reading the points again fits it anew.
 */
#include "tables/definition/raster_registration.h"

#include "csys/clause.h"
#include "csys/unit_points.h"
#include "frame/text/number_format.h"
#include "frame/text/strings.h"
#include "geometry/affine_fit.h"
#include "language/clauses/coord_sys_clause.h"
#include "language/clauses/values.h"
#include "language/tokens/parser_state.h"
#include "messages/tables.h"
#include "tables/definition/clauses.h"

namespace zeph {
namespace {

// These are the codes that stand in the definition text, both read and written, so their values
// must not change.
enum RasterStyle { FirstValue = 1, SecondValue, StyleSwitch, DisplayMode, TransparentColour };

constexpr int kMaxDisplayValue = 100;

// At least one point is needed, and a comma announces another. A point without a label gets one
// with its number, counted from 1: with two points stored, the next is number 3.
bool parseControlPoints(ParserState& parser, RasterRegistration& raster) {
  do {
    const auto written = parse_NumberPoint(parser);
    const auto pixel = written ? parse_IntPoint(parser) : std::nullopt;
    if (!pixel) return false;
    const auto label = lex_Accept(parser, Keyword::Label)
                           ? parse_Text(parser)
                           : res_Format(msg::ControlPointLabel, std::to_string(raster.points.size() + 1));
    if (!label) return false;
    raster.points.push_back(
        {.written = *written, .pixel = *pixel, .label = std::string(str_Truncate(*label, kMaxWordLength))});
    rect_AddPoint32(raster.pixelBounds, *pixel);
  } while (lex_Accept(parser, Keyword::Comma));
  return true;
}

// Passes on whether there was a value and leaves the target alone if not. The cast lets a parsed
// int go into a narrower field, such as the 16-bit button numbers.
template <class Parsed, class T>
bool store(const std::optional<Parsed>& value, T& target) {
  if (value) target = static_cast<T>(*value);
  return value.has_value();
}

template <class Parse, class T>
bool parsePair(ParserState& parser, Parse parse, T& first, T& second) {
  return store(parse(parser), first) && lex_Expect(parser, Keyword::Comma) && store(parse(parser), second);
}

// Takes the options in any order and succeeds at the first token that starts none of them, which
// is left for the styles. A repeated option replaces the earlier value.
bool parseOptions(ParserState& parser, RasterRegistration& raster) {
  for (bool parsed = true; parsed;) {
    // Units is looked at but not taken, unlike the other keywords, which leaves it for
    // parse_UnitsClause.
    if (lex_Is(parser, Keyword::Units)) {
      parsed = store(parse_UnitsClause(parser), raster.units);
    } else if (lex_Accept(parser, Keyword::Width)) {
      parsed = store(parse_IntValue(parser), raster.width);
    } else if (lex_Accept(parser, Keyword::Height)) {
      parsed = store(parse_IntValue(parser), raster.height);
    } else if (lex_Accept(parser, Keyword::Resolution)) {
      parsed = parsePair(parser, parse_NumberValue, raster.resolution.x, raster.resolution.y);
    } else if (lex_Accept(parser, Keyword::Button)) {
      parsed = parsePair(parser, parse_IntValue, raster.buttons[0], raster.buttons[1]);
    } else {
      return true;
    }
  }
  return false;
}

void applyStyle(RasterRegistration& raster, int code, std::int32_t value) {
  switch (code) {
    case FirstValue:
    case SecondValue:
      // A value outside 0 to 100 is ignored and the earlier one stays, 50 if none was set. Codes 1
      // and 2 go to elements 0 and 1.
      if (value >= 0 && value <= kMaxDisplayValue) raster.displayValues[code - FirstValue] = value;
      break;
    case StyleSwitch: raster.styleSwitch = value != 0; break;
    case DisplayMode: raster.displayMode = value != 0; break;
    case TransparentColour:
      raster.transparent = true;
      raster.transparentColour = value;
      break;
    default: break;
  }
}

// The comma between a code and its value is optional, while one after a value announces another
// pair. So "RasterStyle 1 45, 2 60" sets two styles, as would two separate RasterStyle clauses.
bool parseStyles(ParserState& parser, RasterRegistration& raster) {
  while (lex_Accept(parser, Keyword::RasterStyle)) {
    do {
      const auto code = parse_WholeNumber(parser);
      if (!code) return false;
      lex_Accept(parser, Keyword::Comma);
      const auto value = parse_IntValue(parser);
      if (!value) return false;
      applyStyle(raster, *code, *value);
    } while (lex_Accept(parser, Keyword::Comma));
  }
  return true;
}

// The affine applies to projected coordinates, so that is what the points must be in.
void fit(RasterRegistration& raster) {
  std::vector<ControlPoint> pairs;
  for (RasterControlPoint& point : raster.points) {
    // All points are converted before the affine is set below, because setting it changes the
    // coordinate system that they are converted with.
    point.map = unit_ConvertPoint(csys_GetUnits(raster.coordSys), point.written, raster.units, raster.coordSys);
    point.lonLat = unit_ConvertPoint(DistanceUnit::Degree, point.written, raster.units, raster.coordSys);
    pairs.push_back({point.map, point.pixel});
  }
  const auto affine = geom_FitAffine(pairs);
  // The registration is kept even when no affine can be fitted. The coordinate system then stays
  // unadjusted, and this flag is how others can tell.
  raster.fitted = affine.has_value();
  if (affine) csys_SetAdjustAffine(raster.coordSys, *affine, false);
}

// Units are always written. The rest appears only where it differs from the defaults that a reader
// would start with, and in the order that parseOptions and parseStyles need: options before
// styles.
std::string formatOptions(const RasterRegistration& raster) {
  const RasterRegistration defaults;
  std::string text = "  Units " + util_Quote(unit_GetName(raster.units)) + '\n';
  if (raster.width != 0 || raster.height != 0)
    text += str_Format("  Width %d Height %d\n", raster.width, raster.height);
  if (raster.resolution != defaults.resolution) {
    text += "  Resolution " + num_ExactText(raster.resolution.x) + ", " + num_ExactText(raster.resolution.y) + '\n';
  }
  if (raster.buttons != defaults.buttons) text += str_Format("  Button %d, %d\n", raster.buttons[0], raster.buttons[1]);

  const auto style = [&](bool isSet, int code, std::int32_t value) {
    if (isSet) text += str_Format("  RasterStyle %d %d\n", code, value);
  };
  style(raster.displayValues[0] != kNeutralDisplayValue, FirstValue, raster.displayValues[0]);
  style(raster.displayValues[1] != kNeutralDisplayValue, SecondValue, raster.displayValues[1]);
  style(raster.styleSwitch, StyleSwitch, 1);
  style(raster.displayMode, DisplayMode, 1);
  // The flag decides and not the colour, so a transparent colour of 0 is written as well.
  style(raster.transparent, TransparentColour, raster.transparentColour);
  return text;
}

}  // namespace

std::shared_ptr<RasterRegistration> parse_RasterRegistration(ParserState& parser) {
  auto raster = std::make_shared<RasterRegistration>();
  CoordSysClause clause{.params = csys_DefaultParams()};
  if (!parseControlPoints(parser, *raster) || !lex_Expect(parser, Keyword::CoordSys) ||
      !parse_CoordSysClause(parser, clause, ClauseBounds::Ignored)) {
    return nullptr;
  }
  raster->coordSys = csys_Init(clause.projection, clause.params);
  // The units of the coordinate system hold unless a Units option replaces them, so this has to
  // come before the options are read.
  raster->units = csys_GetUnits(raster->coordSys);
  if (!parseOptions(parser, *raster) || !parseStyles(parser, *raster)) return nullptr;
  fit(*raster);
  return raster;
}

std::string tab_FormatRasterRegistration(const RasterRegistration& registration) {
  std::string text;
  for (const RasterControlPoint& point : registration.points) {
    text += text.empty() ? "  (" : ",\n  (";
    text += num_ExactText(point.written.x) + ", " + num_ExactText(point.written.y);
    text += str_Format(") (%d, %d) Label ", point.pixel.x, point.pixel.y) + tab_TextLiteral(point.label);
  }
  // Built afresh from projection and parameters, which leaves out the affine that fit() put into
  // the registration's own system.
  const CoordSys unadjusted = csys_Init(registration.coordSys.projection, registration.coordSys.params);
  return text + "\n  " + csys_FormatClause(unadjusted, WithBounds::No) + '\n' + formatOptions(registration);
}

}  // namespace zeph
