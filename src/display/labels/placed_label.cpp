/*
 * Makes a label for a feature, lays it out in the window, and measures, compares and draws it.
 * lbl_BuildLabel evaluates the text, fills in the style and ends with lbl_LayOut, which turns the
 * anchor from the table's integer space into window corners and bounds. The overlap test, the
 * rectangles and the drawing use those results, so lbl_LayOut has to run again after the view or
 * the text's style changes. The drawing state comes from the map by way of the label's settings,
 * which must therefore be set first.
 */
#include "display/labels/placed_label.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/drawing/object_marks.h"
#include "display/map/map_instance.h"
#include "frame/styles/device_resolution.h"
#include "geometry/relations/relations.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// Labels are measured and drawn in window coordinates, which need no converting.
const CSysConverter kWindow;

DrawState& stateOf(const PlacedLabel& label) { return label.settings->layer.map.draw; }

}  // namespace

LabelKey PlacedLabel::key() const { return {settings, table->id, row()}; }

std::optional<PlacedLabel> lbl_BuildLabel(LabelSettings& settings, const MapObject& feature, TableRecord& table,
                                          const CSysConverter& converter) {
  auto string = lbl_EvaluateText(settings.layer, table);
  if (!string) return std::nullopt;
  std::replace(string->begin(), string->end(), '\r', '\n');

  PlacedLabel label;
  label.settings = &settings;
  label.table = table;
  label.anchor = obj_IsLinearKind(feature) ? obj_LineLabelPoint(feature) : obj_GetRefPoint(feature);
  // Equal points mean that the label has not been given a line end of its own; lbl_LayOut tests
  // for this.
  label.lineEnd = label.anchor;
  // Carries the row id, which row() and key() read back.
  label.object.user = feature.user;
  label.object.pen = settings.pen;

  TextShape& text = label.object.text();
  text.string = std::move(*string);
  text.font = lbl_GetFont(settings);
  text.cornersStored = true;
  text.keepFontSize = true;
  text.placementOffset = settings.offset;
  lbl_SetPosition(text, settings.position);
  if (settings.followLine && obj_IsLinearKind(feature)) {
    if (const auto segment = obj_MiddleSegment(feature)) text.angle = lbl_FollowAngle(*segment, converter);
  }

  // Has to be last, since the frame depends on the string, font, offset, position and angle set
  // above.
  lbl_LayOut(label, converter);
  return label;
}

std::int16_t lbl_FollowAngle(const Segment32& segment, const CSysConverter& converter) {
  PointD left = xform_SysIntToDeviceD(segment.start, converter);
  PointD right = xform_SysIntToDeviceD(segment.end, converter);
  // Swapping the ends keeps the text from running upside down, whichever way the line was
  // digitised.
  if (left.x > right.x) std::swap(left, right);

  const double rise = left.y - right.y;
  if (rise == 0) return 0;
  // Neither end is the left one here, so both directions get the same angle.
  if (left.x == right.x) return kHalfTurn + kQuarterTurn;

  const DeviceResolution resolution = dev_GetResolution();
  // Scales the run to the vertical resolution, so that the angle is right where pixels are not
  // square: 100 pixels at 200 by 100 per inch become 50, and with a rise of 50 that is 45 degrees.
  const double run = std::round((right.x - left.x) * resolution.y / resolution.x);
  const int angle = util_Round32(std::atan2(rise, run) * kHalfTurn / std::numbers::pi);
  // A falling segment has a negative angle; adding a full turn first brings the result into the
  // range from 0 up to kFullTurn.
  return static_cast<std::int16_t>((angle + kFullTurn) % kFullTurn);
}

void lbl_SetPosition(TextShape& text, std::uint16_t position) {
  const auto known = position <= toCode(TextPosition::BelowRight) ? TextPosition(position) : TextPosition::Centre;
  text.placement = toCode(known);
  text.justification = draw_JustificationFor(known);
}

CSysConverter lbl_ConverterFor(const Layer& layer, TableRecord& table) {
  // A member of a seamless table may have a coordinate system of its own; without one the layer's
  // converter serves.
  const CoordSys* system = &table == layer.table ? nullptr : tab_GetCoordSys(table);
  return system ? xform_BuildConverter(layer.map.view.display, *system) : layer.converter;
}

void lbl_LayOut(PlacedLabel& label, const CSysConverter& converter) {
  TextShape& text = label.object.text();
  const Point32 anchor = xform_SysToDeviceInt(label.anchor, converter);
  text.corners = draw_PositionedTextFrame(stateOf(label), text, kWindow, anchor).corners;
  text.frame = rect_Bounds32(text.corners);
  text.labelEnd = label.lineEnd == label.anchor ? anchor : xform_SysToDeviceInt(label.lineEnd, converter);
  label.object.mbr = text.frame;
}

Rect32 lbl_LabelRect(const PlacedLabel& label) {
  Rect32 rect = label.object.mbr;
  // The bounds cover the text alone, so the end of the line is added.
  if (obj_IsLabelledText(label.object)) rect_AddPoint32(rect, label.object.text().labelEnd);
  return rect;
}

Rect32 lbl_GrownLabelRect(const PlacedLabel& label) {
  const auto [width, height] = draw_ObjectMarkSize(stateOf(label), label.object);
  return rect_Inflate32(lbl_LabelRect(label), width, height);
}

bool lbl_Overlap(const PlacedLabel& a, const PlacedLabel& b) {
  if (!rect_Overlap32(a.object.mbr, b.object.mbr)) return false;
  const TextShape& first = a.object.text();
  const TextShape& second = b.object.text();
  // Unless a text is turned, its corners are the bounds that have just been tested. Lines of
  // labels do not count as overlap.
  return spat_QuadsIntersect(first.corners, second.corners, /*boundsOnly=*/first.angle == 0 && second.angle == 0);
}

void lbl_DrawLabel(const PlacedLabel& label) {
  const MapObject& object = label.object;
  draw_TextObject(stateOf(label), object, kWindow, {.linePen = object.pen, .font = object.text().font});
}

}  // namespace zeph
