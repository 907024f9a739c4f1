// The rows of a legend: a swatch, a text and perhaps a count for each entry that is shown.
#pragma once

#include "display/styles/draw_state.h"
#include "themes/legend/row_text.h"
#include "themes/legend/texts.h"

namespace zeph {

// Measures as it is made.
class RowBlock {
 public:
  RowBlock(DrawState& state, const Theme& theme);

  [[nodiscard]] DeviceSize size() const { return size_; }
  void draw(Point32 corner) const;

 private:
  // The widest of each part of the rows.
  struct Widths {
    int swatch = 0;
    int wholeText = 0;
    int firstInteger = 0;
    int firstFraction = 0;
    int separator = 0;
    int secondInteger = 0;
    int secondFraction = 0;
    int rest = 0;  // after a number that stands alone
    int count = 0;
  };

  [[nodiscard]] RowTextParts partsOf(int entry) const;
  [[nodiscard]] std::string countText(int entry) const;
  [[nodiscard]] SymbolStyle symbolOf(int entry) const;
  [[nodiscard]] int lineHeight() const { return font_.externalLeading + font_.height(); }

  void measureRow(int entry);
  void placeColumns();
  void drawSwatch(int entry, Point32 left) const;
  void drawText(int entry, Point32 left) const;

  DrawState& state_;
  const Theme& theme_;
  Swatch swatch_;
  FontMetrics font_;
  int gap_ = 0;
  Widths widths_;
  std::vector<int> heights_;  // by entry

  // From the left edge.
  int swatchColumn_ = 0;
  int textColumn_ = 0;
  DeviceSize size_{};
};

}  // namespace zeph
