// Measuring texts and fitting fonts, in display space.
#pragma once

#include <optional>
#include <string_view>

#include "geometry/shapes.h"
#include "geometry/text/font_measurer.h"

namespace zeph {

// The frame of a text that scales with the map is this much wider than the text, so that the font fits at any zoom.
inline constexpr double kTextWidening = 1.2;

struct TextLines {
  int count = 0;
  std::string_view widest;
  int width = 0;  // of the widest
};

// Leaves the font selected.
[[nodiscard]] TextLines txt_CountLines(FontMeasurer& fonts, std::string_view text, const FontStyle& font);

struct TextMeasureOptions {
  LineSpacing spacing = LineSpacing::Single;
  bool widen = false;     // by kTextWidening
  bool fixed = false;     // take the line height from the device even when the font has a height value
  bool unscaled = false;  // keep the face even when the device cannot make it that small
};

// The block that the text fills from `origin`, before any rotation.
[[nodiscard]] RectD txt_MeasureTextBlock(FontMeasurer& fonts, FontStyle font, std::string_view text, PointD origin,
                                         const TextMeasureOptions& options);

// The top line of a frame that holds the text.
[[nodiscard]] RectD txt_SingleLineRect(RectD frame, std::string_view text, LineSpacing spacing);

// The font at the size at which the text fills the frame, with the height of one line as its height value; nothing
// when no size is small enough. With `widen` the text may use the frame's whole width and is shrunk until it does.
[[nodiscard]] std::optional<FontStyle> txt_FitFontToFrame(FontMeasurer& fonts, const RectD& frame,
                                                          std::string_view text, LineSpacing spacing, bool widen,
                                                          FontStyle font);

}  // namespace zeph
