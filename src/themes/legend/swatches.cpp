/*
 * Draws the samples of a legend with the same style and chart routines that the theme's own styles
 * use. Each function sets the pen and brush it needs and leaves them selected, except that lines
 * take the current pen.
 */
#include "themes/legend/swatches.h"

#include "display/drawing/dot_density.h"
#include "display/drawing/draw_object.h"
#include "display/styles/lines/styled_shapes.h"
#include "platform/scope_exit.h"
#include "themes/charts/drawing.h"
#include "themes/entries/styles.h"

namespace zeph {

void leg_DrawBox(DrawState& state, const Rect32& box, const PenStyle& pen, const BrushStyle& brush) {
  gdi_SetPen(state, pen);
  gdi_SetBrush(state, brush);
  lsty_Rectangle(state, rect_Rect32To16(box, DeviceRange::Drawing));
}

void leg_DrawLine(DrawState& state, Point32 from, Point32 to) {
  lsty_MoveTo(state, leg_ToDevice(from));
  lsty_LineTo(state, leg_ToDevice(to));
}

void leg_DrawRegionSwatch(DrawState& state, const Rect32& box, const ThemePart& part, int entry) {
  BrushStyle brush = kDefaultBrush;
  brush.foreColour = thm_GetRangeColour(part, entry);
  thm_GetRangeBrush(part, entry, brush);
  leg_DrawBox(state, box, part.entries[entry].styles.borderPen, brush);
}

void leg_DrawDots(DrawState& state, const Rect32& box, Point32 spread, const DotStyle& style, int count,
                  std::uint16_t seed) {
  // The spread may be larger than the box, so the clip, one unit inside the outline, keeps dots
  // off the border. Nothing is drawn when that area lies outside the window.
  const auto inside =
      gdi_IntersectRect(rect_Rect32To16(rect_Inflate32(box, -1, -1), DeviceRange::Drawing), state.window);
  if (!inside) return;
  gdi_SetClipRect(state, inside);
  const ScopeExit unclip([&] { gdi_SetClipRect(state, state.window); });

  gdi_SetPen(state, kNullPen);
  gdi_SetSolidBrush(state, kBrushSolid, style.colour);
  const CSysConverter inPixels;
  DotRandom random(seed);
  // The length is 64 bits wide, so the product cannot overflow an int before the division.
  const auto within = [&](std::int64_t length) { return static_cast<int>(random.next() * length / DotRandom::kMax); };
  for (int i = 0; i < count; ++i) {
    const int x = box.x1 + within(spread.x);
    const int y = box.y1 + within(spread.y);
    draw_PointMarker(state, {x, y}, inPixels, style.small);
  }
}

void leg_DrawBarSample(DrawState& state, const ThemePart& part, const Rect32& box) {
  PointD size = rect_Point32ToD(rect_Size32(box));
  // From here on `y` runs along the bars and `x` across them, also when the bars lie flat.
  if (!thm_HasUprightBars(part.charts)) std::swap(size.x, size.y);

  const auto items = static_cast<double>(part.items.size());
  // Stacked bars share the length: four items in 100 units get 25 each, but 100 each side by side.
  const std::vector<double> lengths(part.items.size(), part.charts.stacked ? size.y / items : size.y);
  const BarLayout layout(part.charts, lengths, size.x, size.y);
  const RectD bounds = layout.bounds();
  // Shifts the layout so that its bounds start at the corner of the box.
  thm_DrawBars(state, part, layout, {box.x1 - bounds.x1, box.y1 - bounds.y1});
}

void leg_DrawPieSample(DrawState& state, const ThemePart& part, Point32 foot, int radius) {
  ChartSettings upright = part.charts;
  upright.horizontal = ChartSide::Centred;
  upright.vertical = ChartSide::Before;
  const std::vector<double> equalShares(part.items.size(), 1);
  // A whole pie has its centre one radius above the foot, a half pie on the foot itself.
  thm_DrawPie(state, part, thm_MakeWedges(upright, equalShares), {foot.x, upright.half ? foot.y : foot.y - radius},
              {gdi_ToHorizontal(radius), radius});
}

}  // namespace zeph
