/*
 * Finds a table's row in the map catalogue, turns its text and numbers into a MapCatalogRow, and
 * tells the server which coordinate system to use. Reading goes from one query through a column
 * reader to small parsers for the spatial type, the coordinate system and the styles. A missing or
 * unreadable row gives an empty result and leaves no new error behind. The system last accepted by
 * the server is remembered on the connection, so that it is not sent again.
 */
#include "server/dialects/catalogue.h"

#include <cmath>

#include "csys/clause.h"
#include "frame/styles/default_styles.h"
#include "language/clauses/coord_sys_clause.h"
#include "language/clauses/style_clauses.h"
#include "language/tokens/parser_state.h"
#include "messages/server.h"
#include "server/driver/results.h"
#include "server/sql/names.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

// parseRow reads the result by position, so this order and the order of its reads must change
// together.
constexpr std::string_view kColumnNames[] = {"SPATIALTYPE",      "TABLENAME", "OWNERNAME",   "SPATIALCOLUMN",
                                             "DB_X_LL",          "DB_Y_LL",   "DB_X_UR",     "DB_Y_UR",
                                             "COORDINATESYSTEM", "SYMBOL",    "XCOLUMNNAME", "YCOLUMNNAME"};

// An owner of fewer than two characters adds no condition, so the table is then looked up by name
// alone.
std::string catalogueQuery(const SrvConnection& connection, const TableName& table) {
  std::string columns;
  for (const std::string_view name : kColumnNames) sql_AppendEntry(columns, ", ", sql_Quote(connection, name));
  const TableName catalogue{.owner = std::string(res_GetString(msg::CatalogueOwner)),
                            .table = std::string(res_GetString(msg::CatalogueTable))};
  const auto condition = [&](Message opening, std::string_view value) {
    return " " + res_Format(opening, connection.quote()) + " " + sql_TextLiteral(value);
  };
  return "SELECT " + columns + " FROM " + rtab_QualifiedTableName(connection, catalogue) +
         condition(msg::CatalogueTableCondition, table.table) +
         (table.owner.size() < 2 ? "" : condition(msg::CatalogueOwnerCondition, table.owner));
}

// Reads the columns of a row in turn, and remembers whether each had the type asked for.
class ColumnReader {
 public:
  // Keeps a reference to the statement, which must therefore outlive the reader.
  explicit ColumnReader(const SrvStatement& statement) : statement_(statement) {}

  // A number that cannot be had counts as 0 and does not by itself spoil the row; a column that is
  // unbound, not a float or not finite does.
  double number() {
    const SrvBoundColumn* const bound = srv_FindColumn(statement_, ++column_);
    const double number = srv_GetNumber(statement_, column_).value_or(0);
    good_ &= bound && bound->type == ZEPH_SRV_FLOAT && std::isfinite(number);
    return number;
  }

  // Stricter than number(): a column that yields no text spoils the whole row.
  std::string text() {
    const auto text = srv_GetText(statement_, ++column_);
    good_ &= text.has_value();
    return std::string(text.value_or(""));
  }

  bool good() const { return good_; }

 private:
  const SrvStatement& statement_;
  int column_ = 0;
  // Once false it stays false, so a caller can read every column and ask a single time at the end.
  bool good_ = true;
};

// The whole part is the type and the first decimal the subtype. 4.3 is stored slightly low, so its
// fraction times ten is about 2.999999999999998; the small addition lifts it past 3, which is All,
// where plain truncation would give 2. A decimal of 4 or more, as in 4.7, is refused.
bool parseSpatialType(double number, MapCatalogRow& row) {
  const auto tenths = static_cast<int>(10 * (number - std::floor(number)) + 1e-14);
  row.type = static_cast<SpatialType>(util_Round32(std::floor(number)));
  row.subType = static_cast<SpatialSubType>(tenths);
  return row.subType <= SpatialSubType::All;
}

// The leading keyword is optional, but Earth or NonEarth must come next. Anything else gives
// nothing, and parseRow then rejects the row.
std::optional<CoordSys> parseCoordSys(std::string_view text) {
  ParserState parser(text);
  lex_Accept(parser, Keyword::CoordSys);
  if (!lex_Is(parser, Keyword::Earth) && !lex_Is(parser, Keyword::NonEarth)) return std::nullopt;
  CoordSysClause clause;
  if (!parse_CoordSysClause(parser, clause, ClauseBounds::Wanted)) return std::nullopt;
  return csys_InitWithBounds(clause.projection, clause.params, clause.bounds);
}

// A clause that does not parse leaves the pen as it was. Pattern 0 is replaced by the solid one,
// also in a pen that was kept.
void readPen(ParserState& parser, PenStyle& pen) {
  pen = parse_PenClause(parser).value_or(pen);
  if (pen.pattern == 0) pen.pattern = kPenSolid;
}

// A pen serves borders and lines alike, unless a brush follows it: the lines then have a later pen of their own.
StyleBlock parseStyles(std::string_view text) {
  // Starting from the defaults means that a style the text leaves out, or that fails to parse,
  // still has a usable value.
  StyleBlock styles = sty_Defaults().oldLayer;
  bool borderDone = false;
  for (ParserState parser(text); lex_HasToken(parser);) {
    if (lex_Accept(parser, Keyword::Symbol)) {
      styles.symbol = parse_SymbolClause(parser).value_or(styles.symbol);
    } else if (lex_Accept(parser, Keyword::Brush)) {
      styles.brush = parse_BrushClause(parser).value_or(styles.brush);
    } else if (!lex_Accept(parser, Keyword::Pen)) {
      // Skipping a token that opens no known clause keeps the loop moving to the end of the text.
      lex_Next(parser);
    } else if (borderDone) {
      readPen(parser, styles.linePen);
    } else {
      readPen(parser, styles.borderPen);
      // This only looks ahead; the brush itself is parsed on the next turn. With pen A, brush, pen
      // B, borders get A and lines get B. With pen A alone, both get A.
      borderDone = lex_Is(parser, Keyword::Brush);
      if (!borderDone) styles.linePen = styles.borderPen;
    }
  }
  return styles;
}

std::optional<MapCatalogRow> parseRow(const SrvStatement& statement) {
  ColumnReader in(statement);
  MapCatalogRow row;
  const double spatialType = in.number();
  row.tableName = in.text();
  row.ownerName = in.text();
  row.spatialColumn = in.text();
  // Braces evaluate their items from left to right, so the four reads take the columns in
  // catalogue order.
  row.bounds = {in.number(), in.number(), in.number(), in.number()};
  const auto coordSys = parseCoordSys(in.text());
  row.styles = parseStyles(in.text());
  row.xColumn = in.text();
  row.yColumn = in.text();
  // Checked after the last read, because the reader gathers failures from every column.
  if (!in.good() || !coordSys || !parseSpatialType(spatialType, row)) return std::nullopt;

  row.coordSys = *coordSys;
  // Exactly these, without a sub-type, have X and Y columns of fixed names.
  const auto isExactly = [&](SpatialType type) { return spatialType == static_cast<double>(type); };
  // The whole number is compared, not row.type: 2.0 takes the fixed names, while 2.3 has the same
  // type but keeps the names from its row.
  if (isExactly(SpatialType::Hhcode) || isExactly(SpatialType::Reserved)) {
    row.xColumn = res_GetString(msg::HhcodeXAlias);
    row.yColumn = res_GetString(msg::HhcodeYAlias);
  }
  return row;
}

// The clause as it stands between the quotes of a literal, without its keyword. The bounds go with it: a plane is
// incomplete without them.
std::string clauseArgument(const CoordSys& coordSys) {
  constexpr std::string_view kKeyword = "CoordSys ";
  const std::string clause = csys_FormatClause(coordSys, WithBounds::Yes);
  const std::string literal = sql_TextLiteral(clause.substr(clause.starts_with(kKeyword) ? kKeyword.size() : 0));
  return literal.substr(1, literal.size() - 2);
}

}  // namespace

// Errors pushed by the query or the parsers are cleared before returning. When none was pushed, an
// error from earlier work is left alone. The row owns its strings, so it outlasts the statement.
std::optional<MapCatalogRow> sql_ReadCatalogRow(SrvConnection& connection, const TableName& table) {
  const auto quiet = srv_Quietly(connection);
  const std::uint64_t pushes = err_PushCount();
  const Statement statement = srv_QueryRow(connection, catalogueQuery(connection, table));
  auto row = statement ? parseRow(*statement) : std::nullopt;
  if (err_PushCount() != pushes) err_Clear();
  return row;
}

void sql_SetServerCoordSys(SrvConnection& connection, const MapCatalogRow& row) {
  if (connection.serverCoordSys && csys_Equal(*connection.serverCoordSys, row.coordSys)) return;
  std::string sql;
  if (row.type == SpatialType::Extension) {
    sql.append(res_GetString(msg::SetCoordSysOpening)).append(clauseArgument(row.coordSys));
    sql.append(res_GetString(msg::SetCoordSysClosing));
  } else if (row.type == SpatialType::XYWithCoordSys || row.type == SpatialType::IusExtension) {
    sql = res_Format(msg::SetCoordSysCall, clauseArgument(row.coordSys));
  } else {
    // Other types need no call, and what the connection remembers stays unchanged.
    return;
  }

  const auto quiet = srv_Quietly(connection);
  const Statement statement = srv_Execute(connection, sql);
  // After a refusal nothing is remembered, so the next call tries again.
  if (!statement) return;
  static_cast<void>(srv_Fetch(*statement));
  connection.serverCoordSys = row.coordSys;
  // Points at the connection's own copy, not at the row, which may go away sooner.
  connection.coordSys = &*connection.serverCoordSys;
}

}  // namespace zeph
