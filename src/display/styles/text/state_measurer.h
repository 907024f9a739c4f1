#pragma once

#include "display/styles/draw_state.h"
#include "geometry/text/font_measurer.h"

namespace zeph {

// Measures for text geometry with the fonts of a drawing state, effects included. It changes the current font.
class StateMeasurer final : public FontMeasurer {
 public:
  explicit StateMeasurer(DrawState& state, bool newTextsKeepFontSize = false)
      : state_(state), newTextsKeepFontSize_(newTextsKeepFontSize) {}

  void select(const FontStyle& font) override;
  bool selectScalable(FontStyle& font) override;
  int realisedSize() override;
  int lineHeight() override;
  int width(std::string_view line) override;
  bool newTextsKeepFontSize() const override { return newTextsKeepFontSize_; }

 private:
  DrawState& state_;
  bool newTextsKeepFontSize_;
};

}  // namespace zeph
