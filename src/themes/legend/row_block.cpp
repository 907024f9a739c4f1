/*
 * Lays out and draws the rows of a legend in two passes that must agree. Construction selects the
 * row font, measures each shown entry, keeps the widest of each text part and then turns those
 * widths into columns. Drawing walks the entries in row order and reads the stored heights and
 * columns, so theme, labels and number formats have to stay as they were when measured. Both
 * passes split a text through the same helper, which is why each part fits the room kept for it.
 */
#include "themes/legend/row_block.h"

#include <algorithm>

#include "display/map/view.h"
#include "display/styles/symbols/bitmap_symbols.h"
#include "display/styles/symbols/point_symbols.h"
#include "display/styles/text/fonts.h"
#include "display/styles/text/text_effects.h"
#include "themes/entries/styles.h"
#include "themes/legend/swatches.h"

namespace zeph {
namespace {

constexpr int kLeastGap = 2;
constexpr double kLeastLinePoints = 36;
constexpr int kDotsInSwatch = 26;
constexpr SymbolStyle kPlainSymbol = {.code = 40, .size = 9};

}  // namespace

// The state and the theme are held by reference and must outlive the block. Entries that are not
// shown keep a height of 0.
RowBlock::RowBlock(DrawState& state, const Theme& theme)
    : state_(state), theme_(theme), swatch_(leg_GetSwatch(theme)), heights_(theme.part.entries.size()) {
  font_Select(state, theme.legend.rowFont);
  font_ = text_GetLineMetrics(state);
  gap_ = std::max(kLeastGap, gdi_ToHorizontal(font_.externalLeading));

  // Symbols start from 0 here because measureRow widens their column to the largest symbol;
  // without a swatch the width stays 0.
  if (swatch_ != Swatch::None && swatch_ != Swatch::Symbol) widths_.swatch = gdi_ToHorizontal(lineHeight());
  if (swatch_ == Swatch::Line) widths_.swatch = std::max(widths_.swatch, unit_PointsToDeviceX(kLeastLinePoints));
  for (int entry = 0; entry <= theme.part.lastEntry(); ++entry)
    if (theme.part.entries[entry].shown) measureRow(entry);
  placeColumns();
}

RowTextParts RowBlock::partsOf(int entry) const {
  const std::string& text = theme_.part.entries[entry].label.text;
  // These labels are not bounds to be lined up, so digits in them must not split them. The whole
  // text goes into `rest` and starts at the text column.
  if (theme_.isChart() || theme_.type == ThemeType::IndividualValues) return {.first = {}, .rest = text, .second = {}};
  return leg_SplitRowText(text);
}

std::string RowBlock::countText(int entry) const {
  return "  (" + std::to_string(theme_.part.entries[entry].rowCount) + ")";
}

SymbolStyle RowBlock::symbolOf(int entry) const {
  if (!theme_.classifiesRows()) return theme_.part.entries[entry].styles.symbol;
  // The plain symbol stands for whatever the entry's own style leaves unset.
  SymbolStyle symbol = kPlainSymbol;
  thm_GetRangeSymbol(theme_.part, entry, symbol);
  return symbol;
}

void RowBlock::measureRow(int entry) {
  heights_[entry] = lineHeight();
  if (swatch_ == Swatch::Symbol) {
    const SymbolScale unscaled(1);
    const DeviceSize extent = font_GetSymbolExtent(state_, symbolOf(entry));
    widths_.swatch = std::max(widths_.swatch, extent.width);
    // The margin above and below is the leading, but at least 2. A symbol 20 high with a leading
    // of 1 needs 20 + 2 * 2 = 24, which wins over a line height of 16.
    heights_[entry] = std::max(lineHeight(), extent.height + 2 * std::max(font_.externalLeading, kLeastGap));
    // The widths below are taken in the selected font, so the row font has to be current again
    // after the symbol.
    font_Select(state_, theme_.legend.rowFont);
  }
  size_.height += heights_[entry];

  const auto widen = [&](int& widest, std::string_view text) {
    if (!text.empty()) widest = std::max(widest, text_GetWidth(state_, text));
  };
  const RowTextParts parts = partsOf(entry);
  // Text after a lone number is kept apart from text between two numbers. Otherwise a long ending
  // in one row would push the second numbers of all rows to the right.
  int& afterFirst = parts.second.empty() ? widths_.rest : widths_.separator;
  widen(parts.first.empty() ? widths_.wholeText : afterFirst, parts.rest);
  widen(widths_.firstInteger, parts.first.integer);
  widen(widths_.firstFraction, parts.first.fraction);
  widen(widths_.secondInteger, parts.second.integer);
  widen(widths_.secondFraction, parts.second.fraction);
  if (theme_.legend.showCounts) widen(widths_.count, countText(entry));
}

// Regions, lines and symbols have a column each, with a gap before it, though only one of them is ever filled.
void RowBlock::placeColumns() {
  int gapsBefore = 1;
  if (swatch_ == Swatch::Line) gapsBefore = 2;
  if (swatch_ == Swatch::Symbol) gapsBefore = 3;
  constexpr int kGapsBeforeText = 5;
  // With a gap of 2 and a swatch 16 wide, a region starts at 2, a line at 4 and a symbol at 6,
  // while the text starts at 16 + 5 * 2 = 26 for each of them.
  swatchColumn_ = gapsBefore * gap_;
  textColumn_ = widths_.swatch + kGapsBeforeText * gap_;

  const Widths& w = widths_;
  const int afterFirst = std::max(w.rest, w.separator + w.secondInteger + w.secondFraction);
  // Counts are drawn to end at this width, so the last gap falls between the text and the count.
  // Without counts it is the right margin.
  size_.width = textColumn_ + std::max(w.wholeText, w.firstInteger + w.firstFraction + afterFirst) + w.count + gap_;
}

void RowBlock::draw(Point32 corner) const {
  int top = corner.y;
  for (const int entry : leg_EntriesInRowOrder(theme_)) {
    if (!theme_.part.entries[entry].shown) continue;
    const int height = heights_[entry];
    drawSwatch(entry, {corner.x + swatchColumn_, top + height / 2});
    // The text line is centred in the row, then leading and ascent lead down to the baseline. With
    // a row of 24, a line of 16, a leading of 1 and an ascent of 12, that is 4 + 1 + 12 = 17 below
    // the top.
    drawText(entry, {corner.x, top + (height - lineHeight()) / 2 + font_.externalLeading + font_.ascent});
    top += height;
  }
}

// `left` is halfway down the row.
void RowBlock::drawSwatch(int entry, Point32 left) const {
  const ThemePart& part = theme_.part;
  const int width = gdi_ToHorizontal(font_.ascent);
  const Rect32 box = {left.x, left.y - font_.ascent / 2 - 1, left.x + width, left.y + font_.ascent / 2 + 1};

  switch (swatch_) {
    case Swatch::None: break;
    case Swatch::Region:
      if (theme_.isChart()) {
        // Items count from 0 and their entries from 1, so entry 1 takes the brush of item 0. Entry
        // 0 has no item and must not get here.
        leg_DrawBox(state_, box, part.charts.outline, part.items[entry - 1].brush);
      } else {
        leg_DrawRegionSwatch(state_, box, part, entry);
      }
      break;
    case Swatch::Line: {
      PenStyle pen = kDefaultPen;
      thm_GetRangePen(part, entry, pen);
      gdi_SetPen(state_, pen);
      leg_DrawLine(state_, left, {left.x + std::max(width, unit_PointsToDeviceX(kLeastLinePoints)), left.y});
      break;
    }
    case Swatch::Symbol: {
      const SymbolScale unscaled(1);
      // The centre depends on the widest symbol, not on this one, so symbols of all sizes share
      // one vertical axis.
      font_DrawSymbol(state_, leg_ToDevice({left.x + (widths_.swatch + gap_) / 2, left.y}), symbolOf(entry));
      break;
    }
    case Swatch::Dots:
      leg_DrawBox(state_, box, kDefaultPen, kDefaultBrush);
      leg_DrawDots(state_, box, {width, font_.ascent}, part.dots, kDotsInSwatch,
                   static_cast<std::uint16_t>(part.dots.colour));
      break;
  }
}

// `left` is on the baseline.
void RowBlock::drawText(int entry, Point32 left) const {
  font_Select(state_, theme_.legend.rowFont);
  const auto drawFrom = [&](int column, std::string_view text) {
    if (!text.empty()) text_DrawString(state_, left.x + column, left.y, text);
  };
  const auto drawUpTo = [&](int column, std::string_view text) {
    drawFrom(column - text_GetWidth(state_, text), text);
  };
  const auto drawNumber = [&](int decimalColumn, const RowTextParts::Number& number) {
    drawUpTo(decimalColumn, number.integer);
    drawFrom(decimalColumn, number.fraction);
  };

  const RowTextParts parts = partsOf(entry);
  const int separatorColumn = textColumn_ + widths_.firstInteger + widths_.firstFraction;
  // The integer part ends at the decimal column and the fraction starts there, which lines up the
  // separators of all rows. Parts that are empty draw nothing.
  drawNumber(textColumn_ + widths_.firstInteger, parts.first);
  drawFrom(parts.first.empty() ? textColumn_ : separatorColumn, parts.rest);
  drawNumber(separatorColumn + widths_.separator + widths_.secondInteger, parts.second);
  if (theme_.legend.showCounts) drawUpTo(size_.width, countText(entry));
}

}  // namespace zeph
