// The frames of text objects. The converter joins the display and the object's coordinate system; origins and
// RectD are in display space.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "geometry/map_object.h"
#include "geometry/text/font_measurer.h"

namespace zeph {

struct CSysConverter;

// The corners of the rectangle turned about its first corner, beginning there and going along the top.
[[nodiscard]] std::array<PointD, 4> txt_RotateRect(const RectD& rect, int angle);

// The bounds of those corners.
[[nodiscard]] RectD txt_FrameBounds(const RectD& rect, int angle);

// An unrotated text object whose top left corner is at `origin`. The text is cut at kMaxTextLength.
[[nodiscard]] MapObject txt_CreateText(FontMeasurer& fonts, const CSysConverter& converter, const FontStyle& font,
                                       std::string_view text, PointD origin);

// Sets the frame, its height and the bounds from the string, font and angle.
void txt_ComputeFrame(FontMeasurer& fonts, MapObject& object, const CSysConverter& converter, PointD origin);

// What is left out stays as it is displayed now.
struct TextLayout {
  std::optional<FontStyle> font = std::nullopt;
  std::optional<PointD> origin = std::nullopt;
  std::optional<std::int16_t> angle = std::nullopt;
};

void txt_SetTextLayout(FontMeasurer& fonts, MapObject& object, const CSysConverter& converter,
                       const TextLayout& layout);

// The stored frame before its rotation.
[[nodiscard]] RectD txt_UnrotatedDisplayRect(const MapObject& object, const CSysConverter& converter);

// The font the text is drawn with; nothing when its frame is too small for any.
[[nodiscard]] std::optional<FontStyle> txt_GetDisplayFont(FontMeasurer& fonts, const MapObject& object,
                                                          const CSysConverter& converter);

// What the text covers in that font: before its rotation, or with `rotated` the bounds after it.
[[nodiscard]] RectD txt_GetDisplayRect(FontMeasurer& fonts, const MapObject& object, const CSysConverter& converter,
                                       bool rotated);

}  // namespace zeph
