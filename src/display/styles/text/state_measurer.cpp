/*
 * Passes the measuring calls of text geometry on to the font and effect functions of one drawing
 * state. Line heights and widths include shadow and halo, and hold for the font selected last.
 */
#include "display/styles/text/state_measurer.h"

#include "display/styles/text/fonts.h"
#include "display/styles/text/text_effects.h"

namespace zeph {

void StateMeasurer::select(const FontStyle& font) { font_Select(state_, font); }

bool StateMeasurer::selectScalable(FontStyle& font) { return font_SelectChecked(state_, font); }

int StateMeasurer::realisedSize() { return font_GetRealised(state_).size; }

int StateMeasurer::lineHeight() {
  const FontMetrics metrics = text_GetLineMetrics(state_);
  return metrics.externalLeading + metrics.height();
}

int StateMeasurer::width(std::string_view line) { return text_GetWidth(state_, line); }

}  // namespace zeph
