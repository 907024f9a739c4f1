/*
 * Reads map objects that are spread over several rows of a companion table, one run of rows for
 * each element. extendClauses must come first: it learns how many coordinate pairs a row has,
 * which fixes the select list and the column arithmetic, and it joins and orders the rows.
 * readObject then gathers consecutive rows with the same id into one object. To see where an
 * object ends it has to fetch one row too many, and it steps back afterwards.
 */
#include "server/dialects/sdo_dialect.h"

#include <cmath>

#include "csys/spaces.h"
#include "geometry/sections.h"
#include "geometry/tidy.h"
#include "messages/server.h"
#include "server/dialects/geometry_record.h"
#include "server/driver/results.h"
#include "server/driver/server_kind.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

enum ElementType { kPoint = 1, kLine = 2, kPolygon = 3 };

// The columns of the result, from SDO_ETYPE.
enum ColumnOffset { kId = -1, kElement = 1, kFirstPair = 3 };

constexpr double kMaxOrdinates = 1000;  // No table has more columns.

// sql_FindWord gives the length of the text when the word is absent.
bool hasWord(std::string_view text, std::string_view word) { return sql_FindWord(text, {word}) < text.size(); }

}  // namespace

std::string SdoDialect::companionTable(std::string_view suffix) const {
  TableName companion = name_;
  // Only the table part of the copied name changes, so the companion is sought beside the table
  // itself.
  companion.table += suffix;
  return rtab_QualifiedTableName(connection_, companion);
}

bool SdoDialect::readPairCount() {
  // The layer table may not exist, and asking for it must not leave an error behind. The driver
  // stays quiet until this function returns.
  const auto quiet = srv_Quietly(connection_);
  const Statement layer = srv_QueryRow(connection_, "Select SDO_ORDCNT from " + companionTable("_SDOLAYER"));
  const auto ordinates = layer ? srv_GetNumber(*layer, 1) : std::nullopt;
  // Written as a negated range so that a NaN fails too, and tested before the cast to int.
  if (!ordinates || !(*ordinates >= 0 && *ordinates <= kMaxOrdinates)) return false;
  pairCount_ = static_cast<int>(*ordinates) / 2;
  return true;
}

bool SdoDialect::extendClauses(SelectClauses& clauses) {
  // Another kind of server, or a layer that cannot be read, leaves the clauses untouched and still
  // counts as success.
  if (connection_.kind() != kSdoServer || !readPairCount()) return true;
  const std::string geometry = companionTable("_SDOGEOM");
  clauses.tables += "," + geometry;

  // AND binds tighter than OR: without the parentheses, "a OR b AND join" would let rows that
  // satisfy a escape the join.
  if (hasWord(clauses.condition, "OR")) clauses.condition = "(" + clauses.condition + ")";
  sql_AppendEntry(clauses.condition, " AND ",
                  name_.reference() + "." + quoted(row_.spatialColumn) + " = " + geometry + "." + quoted("SDO_GID"));

  // Ordering must stand before a locking clause, so the tail is cut there and the rest put back at
  // the end. Without such a clause the cut is at the end and the rest is empty.
  const std::size_t lock = sql_FindWord(clauses.tail, {res_GetString(msg::SqlFor)});
  std::string tail(str_TrimRight(std::string_view(clauses.tail).substr(0, lock)));
  if (hasWord(tail, res_GetString(msg::SqlGroup))) return false;
  // An order that the query already has stays foremost and is continued after a comma. The id,
  // element and row numbers follow it, because readElements relies on the rows of an object being
  // adjacent and in sequence.
  sql_AppendEntry(tail, " ", hasWord(tail, res_GetString(msg::SqlOrder)) ? "," : "ORDER BY ");
  tail += columnOf(name_.reference()) + "," + geometry + ".SDO_ESEQ," + geometry + ".SDO_SEQ ";
  clauses.tail = tail + clauses.tail.substr(lock);
  return true;
}

std::vector<std::string> SdoDialect::selectItems(const std::string& table) const {
  std::vector<std::string> items{table + "." + quoted(row_.spatialColumn), quoted("SDO_ETYPE"), quoted("SDO_ESEQ"),
                                 quoted("SDO_SEQ")};
  for (int pair = 1; pair <= pairCount_; ++pair) {
    items.push_back(quoted("SDO_X" + std::to_string(pair)));
    items.push_back(quoted("SDO_Y" + std::to_string(pair)));
  }
  return items;
}

bool SdoDialect::readObject(SrvStatement& statement, MapObject& object) const {
  // The geometry columns are the last ones. With 8 pairs there are 19, so in a result of 24
  // columns the type is column 6 and the id column 5.
  const int typeColumn = statement.columnCount - geometryColumnCount() + 1;
  const double type = std::trunc(srv_GetNumber(statement, typeColumn).value_or(0));
  if (type == double{kPoint}) {
    // A point is taken from the current row alone, so nothing is fetched and no step back is
    // needed.
    readPoint(statement, typeColumn + kFirstPair, object);
    return true;
  }
  if (type != double{kLine} && type != double{kPolygon}) return fail(msg::ServerGeometryDamaged);

  obj_ResetStyled(object, type == double{kLine} ? ObjType::Polyline : ObjType::Region, row_.styles);
  if (!readElements(statement, typeColumn, object)) return false;
  obj_NormalizeRings(object);
  // readElements stopped on the first row of the next object; going back one row leaves that
  // object for the caller's next fetch.
  if (!srv_AtEnd(statement)) return srv_Fetch(statement, ZEPH_SRV_PREVIOUS);
  // At the end there is no following row to step back from. Clearing the flag keeps this last
  // object from being taken for the end of the result.
  statement.atEnd = 0;
  return true;
}

// Reads on to the first row of the next object, or to the end.
bool SdoDialect::readElements(SrvStatement& statement, int typeColumn, MapObject& object) const {
  const auto number = [&](int offset) { return srv_GetNumber(statement, typeColumn + offset); };
  const auto id = number(kId);
  const auto inObject = [&] { return !srv_AtEnd(statement) && number(kId) == id; };
  std::vector<Point32> points;
  do {
    const auto element = number(kElement);
    points.clear();
    // With 3 pairs in a row, five points take two rows, P1 P2 P3 and P3 P4 P5. The second is read
    // from its second pair, or P3 would be doubled.
    int firstPair = 0;
    do {
      for (int pair = firstPair; pair < pairCount_; ++pair) {
        const auto x = number(kFirstPair + 2 * pair);
        const auto y = number(kFirstPair + 2 * pair + 1);
        // Unused pairs at the end of a row are null and add no point.
        if (x && y) points.push_back(xform_ProjectedToSysInt({*x, *y}, row_.coordSys));
      }
      firstPair = 1;  // A further row begins with the last point of the one before.
      if (!srv_Fetch(statement)) return false;
    } while (inObject() && number(kElement) == element);
    if (!points.empty() && !obj_AddSection(object, points)) return fail(msg::ServerGeometryDamaged);
  } while (inObject());
  return true;
}

}  // namespace zeph
