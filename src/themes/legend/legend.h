// Measuring and drawing a legend, in device units. The state's contexts must be set, and the number formats current.
#pragma once

#include <string_view>

#include "display/styles/draw_state.h"
#include "themes/theme.h"

namespace zeph {

// The full form: the titles, a sample if the theme has charts, and the rows, each centred. For `sizeFactor` see
// thm_GetSizeFactor.
[[nodiscard]] DeviceSize leg_Measure(DrawState& state, const Theme& theme, double sizeFactor);
void leg_Draw(DrawState& state, const Theme& theme, double sizeFactor, Point32 corner);

// The compact form: a small sample and a caption on one line.
struct LegendCaption {
  std::string_view text;
  FontStyle font;
};

[[nodiscard]] DeviceSize leg_MeasureCompact(DrawState& state, const Theme& theme, const LegendCaption& caption);
void leg_DrawCompact(DrawState& state, const Theme& theme, const LegendCaption& caption, Point32 corner);

}  // namespace zeph
