/*
 * Measures and draws the one-line legend, a small sample followed by a caption. The caption's font
 * sets the scale: cellOf derives a square from its letters, and the sample is drawn to fit.
 * leg_MeasureCompact and leg_DrawCompact both go through cellOf and captionColumn, which keeps the
 * measured size and the drawing in step.
 */
#include "display/map/view.h"
#include "display/styles/symbols/point_symbols.h"
#include "display/styles/text/fonts.h"
#include "display/styles/text/text_effects.h"
#include "themes/legend/legend.h"
#include "themes/legend/swatches.h"

namespace zeph {
namespace {

// In points.
constexpr double kMargin = 3;
constexpr double kBeforeCaption = 2;

constexpr int kDots = 5;
// Constant, so that leg_DrawDots gets the same seed at each redraw.
constexpr std::uint16_t kDotSeed = 42;

// A square as high as the caption's letters. Leaves the caption's font selected.
DeviceSize cellOf(DrawState& state, const LegendCaption& caption) {
  font_Select(state, caption.font);
  const FontMetrics metrics = gdi_GetTextMetrics(state);
  // The ascent without the room for accents: an ascent of 13 with an internal leading of 3 gives
  // 10.
  const int height = metrics.ascent - metrics.internalLeading;
  return {gdi_ToHorizontal(height), height};
}

// From the left edge.
int captionColumn(const Theme& theme, DeviceSize cell) {
  constexpr int kEntrySpanCells = 3;  // see drawEntrySpan
  // classifiesRows() has to agree with the types that drawSample hands to drawEntrySpan, or the
  // caption would run into the sample or stand too far off.
  const int cells = theme.classifiesRows() ? kEntrySpanCells : 1;
  return unit_PointsToDeviceX(kMargin) + cells * cell.width + unit_PointsToDeviceX(kBeforeCaption);
}

// The last entry, a dash and the first.
void drawEntrySpan(DrawState& state, const ThemePart& part, const Rect32& cell) {
  // Takes three cells in width. For a cell from 10 to 20 the dash runs from 22 to 27 and the
  // second swatch from 30 to 40.
  const int width = cell.x2 - cell.x1;
  leg_DrawRegionSwatch(state, cell, part, part.lastEntry());
  const Point32 dash = {cell.x2 + width / 4, rect_Center32(cell).y};
  leg_DrawLine(state, dash, {dash.x + width / 2, dash.y});
  leg_DrawRegionSwatch(state, {cell.x1 + 2 * width, cell.y1, cell.x2 + 2 * width, cell.y2}, part,
                       std::min(1, part.lastEntry()));
}

void drawSample(DrawState& state, const Theme& theme, const Rect32& cell, int fontSize) {
  const ThemePart& part = theme.part;
  const Point32 centre = rect_Center32(cell);
  switch (theme.type) {
    case ThemeType::Ranges:
    case ThemeType::IndividualValues: drawEntrySpan(state, part, cell); break;
    case ThemeType::BarCharts: leg_DrawBarSample(state, part, cell); break;
    case ThemeType::PieCharts: leg_DrawPieSample(state, part, {centre.x, cell.y2}, (cell.y2 - cell.y1) / 2); break;
    case ThemeType::GraduatedSymbols: {
      // A copy, since the size is changed to suit the caption and the theme must keep its own.
      SymbolStyle symbol = part.charts.positiveSymbol;
      symbol.size = static_cast<std::uint16_t>(fontSize);
      font_DrawSymbol(state, leg_ToDevice(centre), symbol);
      break;
    }
    case ThemeType::DotDensity:
      leg_DrawBox(state, cell, kDefaultPen, kNullBrush);
      leg_DrawDots(state, cell, rect_Size32(cell), {.colour = kBlack, .small = part.dots.small}, kDots, kDotSeed);
      break;
  }
}

}  // namespace

DeviceSize leg_MeasureCompact(DrawState& state, const Theme& theme, const LegendCaption& caption) {
  const DeviceSize cell = cellOf(state, caption);
  // Relies on the font that cellOf left selected. captionColumn already holds the left margin, so
  // the right one alone is added.
  return {captionColumn(theme, cell) + text_GetWidth(state, caption.text) + unit_PointsToDeviceX(kMargin),
          cell.height + gdi_GetTextMetrics(state).descent + 2 * unit_PointsToDeviceY(kMargin)};
}

void leg_DrawCompact(DrawState& state, const Theme& theme, const LegendCaption& caption, Point32 corner) {
  const DeviceSize cell = cellOf(state, caption);
  const Point32 start = {corner.x + unit_PointsToDeviceX(kMargin), corner.y + unit_PointsToDeviceY(kMargin)};
  drawSample(state, theme, {start.x, start.y, start.x + cell.width, start.y + cell.height}, caption.font.size);

  // Selected again in case the sample has changed the font. The baseline is the cell's lower edge,
  // so letters and sample stand on one line.
  font_Select(state, caption.font);
  text_DrawString(state, corner.x + captionColumn(theme, cell), start.y + cell.height, caption.text);
}

}  // namespace zeph
