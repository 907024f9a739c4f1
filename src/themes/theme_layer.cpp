/*
 * Puts a finished theme on a map, as a new layer or in place of an old theme. Both ways go through
 * attachTheme, which completes the theme and only then touches the layer, so a failure leaves the
 * map as it was. A new theme works on a duplicate of its base and is placed above it by rank, and
 * the map is recomputed last.
 */
#include "themes/theme_layer.h"

#include <limits>

#include "display/map/layer_list.h"
#include "frame/errors.h"
#include "messages/themes.h"
#include "themes/charts/chart_table.h"
#include "themes/charts/sizes.h"
#include "themes/entries/lookup.h"
#include "themes/entries/rows.h"
#include "themes/entries/styles.h"
#include "themes/legend/texts.h"

namespace zeph {
namespace {

// Only the order of these ranks matters. Themes that replace whole styles lie lowest, and charts
// lie on top.
constexpr int kWholeStylesRank = 10;
constexpr int kPartialStylesRank = 15;
constexpr int kDotsRank = 20;
constexpr int kChartsRank = 30;

bool completeEntries(Theme& theme) {
  ThemePart& part = theme.part;
  part.dominantClass = thm_GetDominantClass(part);
  leg_Build(theme, HostTexts::Replace);
  if (!theme.classifiesRows()) return true;

  // This must be the same condition as in Theme::applyEntryStyles, whose binary search relies on
  // the order made here.
  if (theme.type == ThemeType::Ranges || part.valuesFromTable) rng_SortEntries(part.entries);
  return !part.valuesFromTable || thm_CountValueRows(part);
}

bool attachTheme(Layer& layer, Theme theme) {
  theme.part.charts.reference = thm_GetViewReference(layer.map);
  // All that can fail, down to the test of the table, comes before the first change to the layer.
  if (!map_CheckNotBeingDrawn(layer.map) || !completeEntries(theme)) return false;

  auto owned = std::make_unique<Theme>(std::move(theme));
  // Themes with objects of their own draw from a table built for them; the others share the base's
  // table.
  const TableRef table = owned->hasChartTable() ? thm_BuildChartTable(layer.map, *owned) : owned->part.table;
  if (!table) return false;

  layer_SetTable(layer, table.get());
  layer.theme = std::move(owned);
  layer.displayMode = DisplayMode::Theme;
  layer.setFlags(LayerFlags::Selectable, false);
  return true;
}

// Starts at the base and moves towards index 0, the top, past themes of the same or a lower rank.
// Say the layers are charts (30), dots (20), whole styles (10) and the base at 3: a theme of rank
// 15 passes the whole styles, stops at the dots and gets position 2. An ordinary layer has the
// highest rank and so ends the walk.
int positionFor(const Layer& layer) {
  const int rank = thm_StackingRank(layer);
  if (rank == kChartsRank) return map_AutomaticPosition(layer.map, layer);

  int position = map_GetLayerIndex(layer.map, *layer.base);
  while (position > 0 && thm_StackingRank(*map_LayerAt(layer.map, position - 1)) <= rank) --position;
  return position;
}

}  // namespace

bool thm_CheckBaseLayer(const Layer& layer) {
  const int kind = layer_GetExportedKind(layer);
  if (kind != ZEPH_LAYER_ORDINARY && kind != ZEPH_LAYER_DRILLDOWN) return fail(msg::NoThemeBase);
  return true;
}

Theme* thm_RequireTheme(const Layer& layer) {
  Theme* theme = thm_OfLayer(layer);
  if (!theme) return fail(msg::LayerHasNoTheme);
  return theme;
}

int thm_StackingRank(const Layer& layer) {
  const Theme* theme = thm_OfLayer(layer);
  if (!theme) return std::numeric_limits<int>::max();
  if (theme->classifiesRows()) return theme->part.styleKind == StyleKind::Whole ? kWholeStylesRank : kPartialStylesRank;
  return theme->hasChartTable() ? kChartsRank : kDotsRank;
}

Layer* thm_CreateThemeLayer(Layer& base, Theme theme) {
  if (!thm_CheckBaseLayer(base)) return nullptr;
  // The theme is attached to a copy that is not on the map yet, so on failure dropping the copy is
  // enough.
  std::unique_ptr<Layer> layer = layer_Duplicate(base);
  if (!attachTheme(*layer, std::move(theme))) return nullptr;

  // Must be set before positionFor, which starts from the base's index.
  layer->base = &base;
  // A number of 0 would make it no theme.
  if (++base.themeCounter == 0) base.themeCounter = 1;
  layer->themeNumber = base.themeCounter;
  layer->setFlags(LayerFlags::Cosmetic | LayerFlags::Editable, false);

  const int position = positionFor(*layer);
  Layer& placed = map_InsertLayer(base.map, std::move(layer), position);
  map_Recompute(base.map);
  return &placed;
}

bool thm_ReplaceTheme(Layer& layer, Theme theme) {
  if (!thm_RequireTheme(layer) || !attachTheme(layer, std::move(theme))) return false;
  map_Recompute(layer.map);
  return true;
}

}  // namespace zeph
