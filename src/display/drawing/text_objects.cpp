/*
 * Draws a text object, and computes the frame of a text placed beside an anchor. Drawing puts down
 * the label line first, then finds the text's room on the device, picks a font, and draws either
 * the lines or, when no font will do, a filled box in their place. Placement measures the text
 * with the state's fonts, moves it to its side of the anchor and converts the result back from
 * device coordinates. Both share one widening factor, which placement multiplies in and drawing
 * divides out.
 */
#include "display/drawing/text_objects.h"

#include <cmath>

#include "display/drawing/device_limits.h"
#include "display/map/view.h"
#include "display/styles/lines/styled_shapes.h"
#include "display/styles/text/fonts.h"
#include "display/styles/text/state_measurer.h"
#include "display/styles/text/text_effects.h"
#include "frame/styles/device_resolution.h"
#include "geometry/arcs.h"
#include "geometry/clip.h"
#include "geometry/text/text_frame.h"
#include "geometry/text/text_lines.h"
#include "geometry/text/text_measure.h"

namespace zeph {
namespace {

using Corners = std::array<PointD, 4>;

// An offset along and below the baseline of a turned text, as an offset on a device whose pixels need not be square.
PointD turned(PointD offset, int angle) {
  // The aspect keeps physical lengths equal in both directions. With twice as many pixels per unit
  // across as down, an offset of (100, 0) at 900 tenths becomes (0, -50): 50 pixels up, as long on
  // the device as 100 across.
  if (angle == 0) return offset;
  const DeviceResolution resolution = dev_GetResolution();
  const double aspect = static_cast<double>(resolution.x) / resolution.y;
  const double cosine = std::cos(geom_TenthsToRadians(angle));
  const double sine = std::sin(geom_TenthsToRadians(angle));
  return {offset.x * cosine + offset.y * aspect * sine, offset.y * cosine - offset.x / aspect * sine};
}

// These corners are already turned, so callers must not rotate them again.
Corners storedCorners(const TextShape& text, const CSysConverter& converter) {
  Corners corners{};
  rect_Points32ToD(text.corners, corners);
  xform_ConvertPoints(corners, corners, converter, Direction::OtherToDisplay);
  return corners;
}

// ---- The label line

std::optional<PointD> attachPoint(const Corners& corners, PointD end) {
  // Follows the line from the middle of the text to the label's end and takes the side it crosses;
  // the modulo closes the outline from corner 3 back to corner 0. If the end lies inside the text,
  // no side is crossed and the label line is left out.
  const PointD centre = rect_MidpointD(corners[0], corners[2]);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (const auto crossing = rect_SegIntersectD(centre, end, corners[i], corners[(i + 1) % corners.size()])) {
      return crossing;
    }
  }
  return std::nullopt;
}

void drawLabelLine(DrawState& state, const MapObject& object, const CSysConverter& converter, const PenStyle& pen) {
  constexpr int kLongestLeftOut = 8;
  const TextShape& text = object.text();
  const Corners corners = text.cornersStored ? storedCorners(text, converter)
                                             : txt_RotateRect(txt_UnrotatedDisplayRect(object, converter), text.angle);
  Point32 end = xform_SysToDeviceInt(text.labelEnd, converter);
  const auto attach = attachPoint(corners, rect_Point32ToD(end));
  if (!attach) return;

  Point32 start = rect_PointDTo32(*attach);
  const PointD length = rect_VecDiff32(end, start);
  // Both differences must be small: (8, -8) is left out, while (9, 0) is drawn.
  if (std::abs(length.x) <= kLongestLeftOut && std::abs(length.y) <= kLongestLeftOut) return;
  // Clipping has to come before the points are narrowed to 16 bits below.
  if (!clip_Segment(start, end, kDeviceLimits)) return;

  gdi_SetPen(state, pen);
  lsty_MoveTo(state, rect_Point32To16(start, DeviceRange::Drawing));
  lsty_ArrowLine(state, rect_Point32To16(end, DeviceRange::Drawing), {.atEnd = text.labelLine == LabelLineKind::Arrow});
}

// ---- The text

// The room of a text on the device, before it is turned about its top left corner.
RectD frameOf(const MapObject& object, const CSysConverter& converter) {
  const TextShape& text = object.text();
  // Only a text that keeps its font size and has stored corners takes its room from them; any
  // other has it computed from the object.
  if (!text.keepFontSize || !text.cornersStored) return txt_UnrotatedDisplayRect(object, converter);

  const Corners corners = storedCorners(text, converter);
  const PointD top = rect_VecDiffD(corners[1], corners[0]);
  const PointD side = rect_VecDiffD(corners[3], corners[0]);
  // The corners are turned, so the lengths of the top and the side give back the unturned width
  // and height.
  const double width = text.angle == 0 ? std::abs(top.x) : std::hypot(top.x, top.y);
  return {corners[0].x, corners[0].y, corners[0].x + width, corners[0].y + std::hypot(side.x, side.y)};
}

// Nothing when the text cannot be made legible.
std::optional<FontStyle> fontFor(DrawState& state, const TextShape& text, const RectD& frame, FontStyle font) {
  if (text.angle != 0 && !font_SelectChecked(state, font)) return std::nullopt;
  // A text that keeps its font size is never fitted, so only a failed selection of a turned font
  // can make it a box.
  if (text.keepFontSize) return font;
  StateMeasurer fonts(state);
  return txt_FitFontToFrame(fonts, frame, text.string, text.spacing, /*widen=*/false, font);
}

void drawAsBox(DrawState& state, const RectD& block, int angle, const FontStyle& font) {
  gdi_SetPen(state, kNullPen);
  gdi_SetBrush(
      state,
      {.pattern = kBrushSolid, .foreColour = font.foreColour, .backColour = font.backColour, .transparent = !font.box});
  // An unturned block can go out as a plain rectangle; a turned one needs a polygon.
  if (angle == 0) return lsty_Rectangle(state, rect_RectDTo16(block, DeviceRange::Drawing));

  std::array<Point16, 5> ring{};
  rect_PointsDTo16(txt_RotateRect(block, angle), ring, DeviceRange::Drawing);
  // The four corners fill the first four places, and the fifth repeats the first to close the
  // ring.
  ring.back() = ring.front();
  lsty_DrawRegion(state, ring);
}

// The share of the room that a line leaves free which lies before it.
double shareBefore(TextJustification justification) {
  if (justification == TextJustification::Center) return 0.5;
  return justification == TextJustification::Right ? 1 : 0;
}

void drawLines(DrawState& state, const TextShape& text, const RectD& block, const FontStyle& font) {
  font_SetStyle(state, font, text.angle);
  const FontMetrics metrics = text_GetLineMetrics(state);
  const double lineHeight = metrics.externalLeading + metrics.ascent + metrics.descent;
  // The height of two lines, counted in line heights, less one is the distance from one line to
  // the next. If two lines take 2.5 line heights of 20 pixels, the step is 30.
  const double step = lineHeight * (txt_BlockHeight(2, text.spacing) - 1);
  // Justification matters only between lines: a text without a line break starts at the left of
  // its block whatever its setting.
  const double share = txt_FindChar(text.string, '\n') == std::string_view::npos ? 0 : shareBefore(text.justification);

  double down = 0;
  for (std::string_view rest = text.string; !rest.empty(); down += step) {
    const std::string_view line = txt_TakeLine(rest);
    // In a block 200 wide, a line of 120 leaves 80 free, so it starts at 40 when centred and at 80
    // when justified right.
    const double along = share == 0 ? 0 : share * (rect_SizeD(block).x - text_GetWidth(state, line));
    const PointD offset = turned({along, down}, text.angle);
    const Point32 start = rect_PointDTo32({block.x1 + offset.x, block.y1 + offset.y + metrics.ascent});
    text_DrawString(state, start.x, start.y, line);
  }
}

// ---- Positions

// Each is -1, 0 or 1, with y growing downwards.
struct Side {
  int x;
  int y;
};

Side sideOf(TextPosition position) {
  constexpr Side kSides[] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  // The position may come from a number kept in a text, so a value beyond the table counts as
  // centred.
  return toCode(position) < std::size(kSides) ? kSides[toCode(position)] : kSides[0];
}

// From the anchor to the low end of a length that lies to one side of it.
double lowEnd(int side, double length, int offset) { return side * (offset + length / 2) - length / 2; }

}  // namespace

void draw_TextObject(DrawState& state, const MapObject& object, const CSysConverter& converter,
                     const StyleBlock& style) {
  const TextShape& text = object.text();
  if (text.labelLine != LabelLineKind::None) drawLabelLine(state, object, converter, style.linePen);

  const RectD frame = frameOf(object, converter);
  RectD block = frame;
  // The frame includes spare width unless the font size is kept. The font is fitted to the whole
  // frame, but lines are justified, and the box drawn, within the block without the spare part.
  if (!text.keepFontSize) block.x2 = block.x1 + rect_SizeD(frame).x / kTextWidening;
  if (const auto font = fontFor(state, text, frame, style.font)) {
    drawLines(state, text, block, *font);
  } else {
    drawAsBox(state, block, text.angle, style.font);
  }
}

TextJustification draw_JustificationFor(TextPosition position) {
  const int side = sideOf(position).x;
  if (side == 0) return TextJustification::Center;
  return side < 0 ? TextJustification::Right : TextJustification::Left;
}

MapObject draw_NewPositionedText(DrawState& state, const CSysConverter& converter, const FontStyle& font,
                                 const PenStyle& pen, std::string_view text, const TextPlacement& placement) {
  MapObject object(ObjType::Text);
  object.pen = pen;
  TextShape& shape = object.text();
  shape.string = text.substr(0, kMaxTextLength);
  shape.font = font;
  shape.angle = placement.angle;
  shape.placement = toCode(placement.position);
  shape.placementOffset = placement.offset;
  shape.justification = draw_JustificationFor(placement.position);

  // Measuring reads the string, font, angle, placement and offset from the shape, so they must be
  // set by now. The bounds are updated last, once the frame is in place.
  const PositionedFrame placed = draw_PositionedTextFrame(state, shape, converter, placement.anchor);
  shape.frame = placed.frame;
  shape.frameHeight = placed.height;
  obj_UpdateTextBounds(object);
  return object;
}

PositionedFrame draw_PositionedTextFrame(DrawState& state, const TextShape& text, const CSysConverter& converter,
                                         Point32 anchor) {
  StateMeasurer fonts(state);
  const PointD size =
      rect_SizeD(txt_MeasureTextBlock(fonts, text.font, text.string, {0, 0}, {.spacing = text.spacing, .fixed = true}));
  const Side side = sideOf(static_cast<TextPosition>(text.placement));
  // With a size of 100 and an offset of 4 pixels, the low end lies at 4 for side 1, at -104 for
  // side -1, so that the text ends 4 short of the anchor, and at -50 for side 0, where the offset
  // has no effect.
  const PointD offset = turned({lowEnd(side.x, size.x, unit_PointsToDeviceX(text.placementOffset)),
                                lowEnd(side.y, size.y, unit_PointsToDeviceY(text.placementOffset))},
                               text.angle);

  // On a whole pixel, so that rounding to stored coordinates cannot move the text to the next one.
  const Point32 pivot = xform_SysToDeviceInt(anchor, converter);
  const PointD corner = {pivot.x + std::round(offset.x), pivot.y + std::round(offset.y)};
  const double width = text.keepFontSize ? size.x : size.x * kTextWidening;
  const RectD block = {corner.x, corner.y, corner.x + width, corner.y + size.y};
  Corners corners = txt_RotateRect(block, text.angle);

  PositionedFrame placed = {.frame = xform_ConvertFrame(rect_BoundsD(corners), converter),
                            .corners = {},
                            .height = rect_Size32(xform_ConvertFrame(block, converter)).y};
  // This overwrites the device corners, so the frame above has to be taken from them first.
  xform_ConvertPoints(corners, corners, converter, Direction::DisplayToOther);
  rect_PointsDTo32(corners, placed.corners);
  return placed;
}

}  // namespace zeph
