// Computes, creates, draws, reads and recalculates a theme from a changed record.
#include "support/fuzz.h"
#include "support/theme_input.h"

namespace zeph {
namespace {

// A tiny dot value asks for billions of dots.
int pollsLeft = 0;
ZephBool stopSoon(std::int16_t /*work*/) { return --pollsLeft < 0; }

}  // namespace

void fuzz(ByteSpan input) {
  const test::ThemeBase& base = themeBase();
  ZephThemeRecord record = soundRecord(input);
  applyChanges(input, record);
  ZephThemeRecord computed = record;
  CVComputeThemeInfo(base.map, base.layer.handle, &computed);

  for (ZephThemeRecord* given : {&record, &computed}) {
    ZephLayer theme = nullptr;
    if (!CVCreateTheme(base.map, base.layer.handle, given, &theme)) continue;
    pollsLeft = 20;
    CVSetCancelCallback(base.map, stopSoon);
    base.map.draw();
    CVSetCancelCallback(base.map, nullptr);

    ZephLegendInfo legend{};
    fuzzRequire(CVGetLegendInfo(base.map, theme, 0, 0, &legend), "every theme has a legend");
    CVDrawLegend(base.map, base.map.context(), base.map.context(), 0, 0, theme, &legend);
    fuzzRequire(base.read(theme).type == given->type, "a theme can be read back");
    CVRecalcThemeRanges(base.map, theme, given);
    CVRemoveLayer(base.map, theme, nullptr, nullptr);
  }
  fuzzRequire(base.map.layers().size() == 1, "a refused record leaves no layer");
}

}  // namespace zeph
