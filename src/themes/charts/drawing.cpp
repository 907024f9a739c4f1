/*
 * Draws pies and groups of bars, either from chart objects of a table or from sizes already in
 * pixels. An object's stored sizes are first scaled to pixels, and then take the same path through
 * thm_DrawPie or thm_DrawBars. Those set pen and brushes in the draw state and do not put the
 * earlier ones back.
 */
#include "themes/charts/drawing.h"

#include <array>
#include <cmath>

#include "display/drawing/draw_object.h"
#include "display/styles/lines/styled_shapes.h"

namespace zeph {
namespace {

// Whole pixels, so that a chart looks the same wherever it is.
PointD anchorOf(Point32 anchor, const CSysConverter& converter) {
  return rect_Point32ToD(xform_SysToDeviceInt(anchor, converter));
}

// The radius is worked back from the stored bounds. A layout with a radius of 1 tells how many
// radii the bounds measure: 2 by 2 for a whole pie, 1 by 2 for a half with an upright cut. Bounds
// of 100 by 100 pixels give a whole pie a radius of 50.
void drawStoredPie(DrawState& state, const ThemePart& part, const MapObject& chart, const CSysConverter& converter) {
  const PointD scale = thm_PixelsPerUnit(chart.mbr, converter);
  const Point32 size = rect_Size32(chart.mbr);
  const PointD sizePerRadius = rect_SizeD(thm_LayOutPie(part.charts, {1, 1}).bounds);
  const Point32 radius = rect_PointDTo32({size.x * scale.x / sizePerRadius.x, size.y * scale.y / sizePerRadius.y});

  const PointD anchor = anchorOf(chart.pie().anchor, converter);
  const PointD centre = thm_LayOutPie(part.charts, rect_Point32ToD(radius)).centre;
  thm_DrawPie(state, part, chart.pie().wedges, rect_PointDTo32({anchor.x + centre.x, anchor.y + centre.y}), radius);
}

void drawStoredBars(DrawState& state, const ThemePart& part, const MapObject& chart, const CSysConverter& converter) {
  const BarShape& shape = chart.bar();
  const PointD scale = thm_PixelsPerUnit(chart.mbr, converter);
  const double along = thm_HasUprightBars(part.charts) ? scale.y : scale.x;

  // The layout keeps a span of this array, so the array must outlive it.
  std::array<double, ZEPH_MAX_CHART_ITEMS> lengths{};
  // thm_DrawBars takes an item for each bar without a check, so the count stops at the shorter
  // list.
  const std::size_t count = std::min({shape.bars.size(), part.items.size(), lengths.size()});
  for (std::size_t i = 0; i < count; ++i) lengths[i] = shape.bars[i].length * (shape.bars[i].negative ? -along : along);

  const BarLayout layout(part.charts, std::span(lengths).first(count), shape.barWidth * scale.x,
                         part.charts.storedSize * along);
  thm_DrawBars(state, part, layout, anchorOf(shape.anchor, converter));
}

}  // namespace

PointD thm_PixelsPerUnit(const Rect32& area, const CSysConverter& converter) {
  // Both sizes come from the same enlarged frame, so the ratio holds: 102 units shown on 51 pixels
  // give 0.5. The lower limit of 1 keeps the divisor from being 0.
  const Rect32 frame = rect_Inflate32(area, 1, 1);
  const PointD pixels = rect_SizeD(xform_ConvertFrameBack(frame, converter));
  const Point32 units = rect_Size32(frame);
  return {std::abs(pixels.x) / std::max(units.x, 1), std::abs(pixels.y) / std::max(units.y, 1)};
}

void thm_DrawChartObject(DrawState& state, const ThemePart& part, const MapObject& chart,
                         const CSysConverter& converter) {
  if (chart.kind() == ObjType::PieChart) drawStoredPie(state, part, chart, converter);
  if (chart.kind() == ObjType::BarChart) drawStoredBars(state, part, chart, converter);
}

void thm_DrawPie(DrawState& state, const ThemePart& part, std::span<const PieWedge> wedges, Point32 centre,
                 Point32 radius) {
  if (radius.x <= 1 || radius.y <= 1) return;
  static constexpr int kCentrePixel = 1;
  Rect32 frame = rect_AroundPoint32(centre, radius.x, radius.y);
  frame.x2 += kCentrePixel;
  frame.y2 += kCentrePixel;
  // Directions have y growing upwards and pixels downwards, hence the minus. A sine of 10000 at a
  // radius of 50 lies 50 pixels above the centre.
  const auto onRim = [&](double cosine, double sine) {
    return Point32{centre.x + util_Round32(radius.x * cosine / kDirectionUnit),
                   centre.y - util_Round32(radius.y * sine / kDirectionUnit)};
  };

  const CSysConverter inPixels;
  gdi_SetPen(state, part.charts.outline);
  for (const PieWedge& wedge : wedges) {
    // The cast turns a negative item into a huge number, so one comparison rejects both ends of
    // the range.
    if (wedge.sweep == 0 || static_cast<std::size_t>(wedge.item) >= part.items.size()) continue;
    Point32 from = onRim(wedge.startCos, wedge.startSin);
    Point32 to = onRim(wedge.endCos, wedge.endSin);
    // A negative sweep runs clockwise. Swapping its ends gives draw_PieWedge the same
    // counter-clockwise order for both directions.
    if (wedge.sweep < 0) std::swap(from, to);
    gdi_SetBrush(state, part.items[wedge.item].brush);
    // When both ends fall on one pixel, the wedge is either next to nothing or next to all.
    draw_PieWedge(state, frame, from, to, inPixels, std::abs(wedge.sweep) <= kHalfTurn);
  }
}

void thm_DrawBars(DrawState& state, const ThemePart& part, const BarLayout& layout, PointD anchor) {
  // A rectangle leaves out its right and bottom edges. One pixel more lets neighbours share an outline.
  const auto draw = [&](const RectD& rect, const BrushStyle& brush) {
    const RectD box = thm_MovedBy(rect, anchor);
    gdi_SetBrush(state, brush);
    lsty_Rectangle(state, rect_RectDTo16({box.x1, box.y1, box.x2 + 1, box.y2 + 1}, DeviceRange::Drawing));
  };

  gdi_SetPen(state, part.charts.outline);
  // The frame comes first, as its brush would otherwise paint over the bars.
  if (part.charts.framed) draw(layout.frame(), part.charts.frameBrush);
  for (std::size_t i = 0; i < layout.barCount(); ++i) draw(layout.bar(i), part.items[i].brush);
}

}  // namespace zeph
