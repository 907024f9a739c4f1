/*
 * Chooses how a view gets its rows: by walking filtered or joined base tables, by passing a stored
 * table through, or by storing the rows of a query at once. For a join, the conjuncts that tie
 * neighbouring tables become join conditions, and the indexes are built before the view is
 * accepted. A filter over a join takes over its conditions and sources, and one over a query
 * shares its stored result.
 */
#include "tables/query/planner.h"

#include <algorithm>

#include "frame/errors.h"
#include "messages/tables.h"
#include "tables/query/query_state.h"

namespace zeph {
namespace {

// Two operands and the operator that compares them.
constexpr std::size_t kComparisonLength = 3;

// A conjunct that ties one base table to a later one.
struct Link {
  std::size_t first;
  std::size_t second;
  JoinCondition condition;
};

// The operands come first and the operator last. The link is turned so that the earlier base table
// stands first: `Contains` with table 1 on the left and table 0 on the right gives 0, 1 and
// `Within`. A comparison inside one table is no link and stays an ordinary condition.
std::optional<Link> linkOf(const TableRecord& view, const Conjunct& tokens) {
  if (tokens.size() != kComparisonLength) return std::nullopt;
  const Opcode op = tokens[2].op;
  const bool spatial = isSpatialRelation(op);
  const DatumKind operands = spatial ? DatumKind::Object : DatumKind::StoredField;
  if ((!spatial && op != Opcode::Equal) || !tokens[0].isDatum(operands) || !tokens[1].isDatum(operands)) return {};

  const ColumnRef left = view.where.reference(tokens[0]);
  const ColumnRef right = view.where.reference(tokens[1]);
  const auto leftBase = tab_FindBase(view, left.table);
  const auto rightBase = tab_FindBase(view, right.table);
  if (!leftBase || !rightBase || leftBase == rightBase) return std::nullopt;

  JoinCondition condition{.firstField = left.number, .secondField = right.number};
  if (spatial) condition.relations.push_back(op);
  if (*leftBase < *rightBase) return Link{*leftBase, *rightBase, condition};
  return Link{*rightBase, *leftBase, condition.mirrored()};
}

// Equalities stay in the condition, which tests them again. Spatial relations leave it, since an expression cannot
// read a row's object: the join alone decides them, and so it is spatial whenever its tables have one.
bool analyseJoins(TableRecord& view) {
  std::vector<std::optional<JoinCondition>> conditions(view.bases.size() - 1);
  std::vector<Conjunct> kept;
  for (const Conjunct& conjunct : expr_Conjuncts(view.where)) {
    const auto link = linkOf(view, conjunct);
    if (!link || link->condition.relations.empty()) kept.push_back(conjunct);
    if (!link) continue;
    // Searches run between adjacent tables, so a link from table 0 to 2 is refused even if 0 to 1
    // and 1 to 2 are there.
    if (link->second != link->first + 1) {
      err_Push(Severity::Error, msg::JoinNotBetweenNeighbours);
      return fail(msg::JoinNotUnderstood);
    }
    // The first link sets the condition. A later relation is added and makes the search spatial
    // even if it began with an equality; a later equality needs nothing here, as it is among the
    // kept conjuncts.
    if (auto& known = conditions[link->first]; !known) {
      known = link->condition;
    } else if (!link->condition.relations.empty()) {
      known->relations.push_back(link->condition.relations.front());
    }
  }

  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (!conditions[i]) return fail(msg::JoinConditionMissing, view.sources[i]->name, view.sources[i + 1]->name);
    view.query->joins.emplace_back(*view.bases[i], *view.bases[i + 1], *conditions[i]);
  }
  view.where = kept.empty() ? CompiledExpr() : expr_KeepConjuncts(view.where, kept);
  return true;
}

// Builds the indexes now, so that a view that cannot have them is refused and not found wanting later.
bool prepareJoins(TableRecord& view) {
  for (Join& join : view.query->joins) {
    // `forward` has the same tables and condition as `scan`, so opening one covers both.
    for (PartnerSearch* search : {&join.scan, &join.backward}) {
      const bool opened = search->open();
      search->close();
      if (!opened) return false;
    }
  }
  return true;
}

bool inheritJoin(TableRecord& view, const TableRecord& source) {
  auto where = expr_Conjoin(view.where, source.where);
  if (!where) return false;
  view.where = std::move(*where);
  // The conditions come from the source's joins and not from its expression, from which
  // analyseJoins has taken the spatial relations.
  for (std::size_t i = 0; i < source.query->joins.size(); ++i) {
    view.query->joins.emplace_back(*view.bases[i], *view.bases[i + 1], source.query->joins[i].condition);
  }
  // These match the base tables by position, which the scan relies on when it notes the current
  // rows.
  view.sources = source.sources;
  return prepareJoins(view);
}

bool isStored(const std::shared_ptr<TableRecord>& table) {
  return table->tableType == TableType::Base || table->tableType == TableType::FilteredBase;
}

}  // namespace

bool qry_Plan(TableRecord& view) {
  view.query = std::make_shared<QueryState>();
  view.tableType = TableType::JoinView;
  if (view.sources.size() > 1) {
    if (view.where.missing()) return fail(msg::JoinNeedsCondition);
    if (!std::ranges::all_of(view.sources, isStored)) return fail(msg::JoinOverView);
    return analyseJoins(view) && prepareJoins(view);
  }

  const std::shared_ptr<TableRecord> source = view.sources.front();
  if (!view.where.missing()) {
    if (source->query) view.query->result = source->query->result;
    // Over a stored table or a query the type stays JoinView but without joins, so the scan has a
    // single level.
    return source->tableType != TableType::JoinView || inheritJoin(view, *source);
  }

  view.tableType = isStored(source) ? TableType::FilteredBase : TableType::Query;
  if (view.tableType == TableType::FilteredBase) return true;
  view.generated = true;
  view.query->result = qry_Materialise(*source);
  return view.query->result != nullptr;
}

void qry_DropUnsupportedColumns(TableRecord& view) {
  std::erase_if(view.columns, [](const TableColumn& column) {
    return expr_FindReference(column.expr, DatumKind::RowId, false) || expr_FindColumnRef(column.expr, false);
  });
}

}  // namespace zeph
