/*
 * Gives a layer its label settings and turns the label expression into text for a row. The
 * expression is kept unbound, next to a single copy bound to the table that boundTable names;
 * lbl_GetExpression binds anew when it is asked for another table, and lbl_EvaluateText runs the
 * result. lbl_InitLayerLabels has to come after the layer has its table, since that decides the
 * column, the position and the line type.
 */
#include "display/labels/label_settings.h"

#include <algorithm>

#include "display/labels/label_manager.h"
#include "display/map/map_instance.h"
#include "frame/styles/default_styles.h"
#include "frame/text/strings.h"
#include "language/evaluation/evaluator.h"
#include "language/expressions/binding.h"
#include "language/expressions/compiler.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

std::optional<std::size_t> defaultColumn(const TableRecord& table) {
  constexpr std::size_t kNameColumnOfFindTables = 2;
  const auto& columns = table.columns;
  const TableDescriptor* descriptor = tab_GetMainDescriptor(table);
  // The column is taken by index 2, so the table needs at least three.
  if (descriptor && descriptor->findSetting != 0 && columns.size() > kNameColumnOfFindTables) {
    return kNameColumnOfFindTables;
  }

  auto found = std::find_if(columns.begin(), columns.end(), [](const auto& c) { return val_IsTextKind(c.type); });
  if (found == columns.end()) {
    // Numbers and dates share one search, so a date that stands before a number wins.
    found = std::find_if(columns.begin(), columns.end(),
                         [](const auto& c) { return val_IsNumericKind(c.type) || c.type == ValueKind::Date; });
  }
  if (found == columns.end()) return std::nullopt;
  return found - columns.begin();
}

void bind(LabelSettings& settings, const TableRecord& table) {
  settings.bound = nullptr;
  // Noted even if binding fails, so that a table lacking a column is not tried again for each row.
  settings.boundTable = table.id;
  if (settings.expression.missing()) return;

  // Binding changes the expression, so it works on a copy; whoever still holds the previous copy
  // keeps it alive.
  auto copy = std::make_shared<CompiledExpr>(settings.expression);
  if (expr_BindColumns({&table.id, 1}, *copy)) settings.bound = std::move(copy);
}

void suitObjects(LabelOptions& options, ObjectClass objects) {
  const bool lines = objects == ObjectClass::Lines;
  const bool regions = objects == ObjectClass::Regions;
  options.position = toCode(regions ? TextPosition::Centre : lines ? TextPosition::Above : TextPosition::Right);
  options.lineType = regions ? LabelLineKind::None : LabelLineKind::Arrow;
  // Set for each class, so the default of true is left only to lines.
  options.noDuplicates = lines;
}

}  // namespace

// Placed labels point back to these settings, so they must go first. The layer's map and its view
// must still exist.
LabelSettings::~LabelSettings() { layer.map.view.labels->removeLabelsOf(*this); }

void lbl_InitLayerLabels(Layer& layer) {
  layer.labels = nullptr;
  TableRecord* table = layer_GetTable(layer);
  if (!table || (table->layerKind != TableKind::Table && table->layerKind != TableKind::Drilldown)) return;

  layer.labels = std::make_unique<LabelSettings>(layer);
  LabelSettings& settings = *layer.labels;
  settings.pen = kDefaultPen;
  settings.font = lbl_GetFont(settings);
  settings.followLine = true;
  suitObjects(settings, layer_GetDominantKind(*table));
  // A failure is no obstacle: the layer keeps its settings, and lbl_GetExpression gives null until
  // a usable expression is set.
  std::ignore = lbl_SetExpression(settings, *table, lbl_DefaultExpression(*table));
}

CompiledExpr lbl_DefaultExpression(const TableRecord& table) {
  const auto column = defaultColumn(table);
  if (!column) return {};
  return expr_CompileIsolated(tab_ColumnDisplayName(table.columns[*column], *column)).value_or(CompiledExpr());
}

bool lbl_SetExpression(LabelSettings& settings, const TableRecord& table, CompiledExpr expression) {
  settings.expression = std::move(expression);
  bind(settings, table);
  return settings.bound != nullptr;
}

std::shared_ptr<CompiledExpr> lbl_GetExpression(const Layer& layer, const TableRecord* table) {
  if (!table) table = layer_GetTable(layer);
  if (!layer.labels || !table) return nullptr;
  if (layer.labels->boundTable != table->id) bind(*layer.labels, *table);
  return layer.labels->bound;
}

std::optional<std::string> lbl_EvaluateText(const Layer& layer, const TableRecord& table) {
  const auto expression = lbl_GetExpression(layer, &table);
  // The local pointer keeps the expression alive even if a host called during evaluation replaces
  // it.
  auto text = expression ? eval_EvaluateToText(*expression) : std::nullopt;
  if (text) text->resize(str_Truncate(*text, kMaxLabelText).size());
  return text;
}

FontStyle lbl_GetFont(const LabelOptions& options) { return options.font.value_or(sty_Defaults().fonts.front()); }

bool lbl_IsLabelZoom(LabelOptions& options, double zoom, DistanceUnit unit) {
  if (options.visibility != LabelVisibility::InZoomRange) return options.visibility == LabelVisibility::Always;

  LabelZoomRange& range = options.zoomRange;
  // A range of 0 to 10 km asked about in metres is rewritten as 0 to 10000 m, and later calls in
  // metres convert nothing. A range without a unit is compared as it stands.
  if (const DistanceUnit own = options.zoomUnit.value_or(unit); own != unit && unit_IsLinear(own)) {
    range = {unit_Convert(unit, range.minimum, own), unit_Convert(unit, range.maximum, own)};
    options.zoomUnit = unit;
  }
  return range.minimum <= zoom && zoom <= range.maximum;
}

}  // namespace zeph
