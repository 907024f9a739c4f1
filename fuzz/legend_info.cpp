// Measures and draws a changed legend.
#include "support/fuzz.h"
#include "support/theme_input.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const test::ThemeBase& base = themeBase();
  const ZephLayer theme = base.create(soundRecord(input));
  ZephLegendInfo legend{};
  // Has to come before the changes, which are laid over the legend it fills in. The theme itself
  // is made from an unchanged record.
  CVGetLegendInfo(base.map, theme, 0, 0, &legend);
  applyChanges(input, legend);

  const ZephContext context = base.map.context();
  std::int32_t height = 0;
  std::int32_t width = 0;
  CVMeasureLegend(base.map, context, context, theme, &legend, &height, &width);
  fuzzRequire(height >= 0 && width > 0, "a legend has a size");
  CVDrawLegend(base.map, context, context, -10, 10, theme, &legend);
  // The base map is shared by all inputs, so the layer must not outlive this one.
  CVRemoveLayer(base.map, theme, nullptr, nullptr);
}

}  // namespace zeph
