// What text geometry needs of the fonts of a map's device.
#pragma once

#include <string_view>

#include "frame/styles/style_records.h"

namespace zeph {

// Implemented by the display. Lengths are device pixels and sizes points.
class FontMeasurer {
 public:
  virtual ~FontMeasurer() = default;

  virtual void select(const FontStyle& font) = 0;

  // Selects the font or, when it does not scale, a stand-in that does, whose face is written to `font`.
  virtual bool selectScalable(FontStyle& font) = 0;

  // Of the selected font.
  [[nodiscard]] virtual int realisedSize() = 0;
  [[nodiscard]] virtual int lineHeight() = 0;  // external leading + ascent + descent
  [[nodiscard]] virtual int width(std::string_view line) = 0;

  // Whether the map's new texts keep their font size instead of growing with the zoom.
  [[nodiscard]] virtual bool newTextsKeepFontSize() const = 0;
};

}  // namespace zeph
