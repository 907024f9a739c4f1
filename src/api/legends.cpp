/*
 * Fills, measures and draws the legend of a theme layer. CVGetLegendInfo fills a ZephLegendInfo,
 * which the host can then pass to CVMeasureLegend and CVDrawLegend; these two share onContexts to
 * find the theme and work in the host's two contexts.
 */
#include "zeph/legends.h"

#include "api/arguments.h"
#include "api/contexts.h"
#include "api/map_guard.h"
#include "themes/legend/legend_info.h"
#include "themes/theme_layer.h"

using namespace zeph;

namespace {

// Runs work inside withContexts, and not at all if the map, layer or theme is missing. Nothing is
// returned, so a caller that needs a result lets work write it to a variable of its own, as
// CVMeasureLegend does.
template <class Work>
void onContexts(ZephMap map, ZephContext output, ZephContext attribute, ZephLayer handle, Work work) {
  guardedLayer(map, handle, MapSetup::None, [&](Layer& layer) {
    Theme* theme = thm_RequireTheme(layer);
    if (theme) withContexts(layer.map, output, attribute, [&] { work(layer.map, *theme); });
  });
}

}  // namespace

ZephBool CVGetLegendInfo(ZephMap map, ZephLayer theme, ZephBool currency, ZephBool compact, ZephLegendInfo* info) {
  return guardedLayer(map, theme, MapSetup::StoreAndResolution, [&](Layer& layer) {
    Theme* own = thm_RequireTheme(layer);
    if (!own || !given(info, "legend")) return false;
    leg_GetInfo(layer.map, *own, currency != 0, compact != 0, *info);
    return true;
  });
}

void CVMeasureLegend(ZephMap map, ZephContext output, ZephContext attribute, ZephLayer theme,
                     const ZephLegendInfo* info, int32_t* height, int32_t* width) {
  // Starts at zero, so a bad handle, a layer without a theme or a null info gives the host a
  // height and width of 0.
  DeviceSize size{};
  onContexts(map, output, attribute, theme, [&](MapInstance& owner, Theme& own) {
    if (given(info, "legend")) size = leg_MeasureInfo(owner, own, *info);
  });
  if (height) *height = size.height;
  if (width) *width = size.width;
}

void CVDrawLegend(ZephMap map, ZephContext output, ZephContext attribute, int32_t x, int32_t y, ZephLayer theme,
                  const ZephLegendInfo* info) {
  onContexts(map, output, attribute, theme, [&](MapInstance& owner, Theme& own) {
    if (given(info, "legend")) leg_DrawAt(owner, own, *info, {x, y});
  });
}
