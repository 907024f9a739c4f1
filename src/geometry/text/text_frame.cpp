/*
 * Computes the frame stored with a text object and recovers from it what the display shows.
 * Storing measures the unrotated block in display space, converts it, and keeps its height beside
 * the bounds of the rotated text. Reading goes the other way: bounds, height and angle together
 * give back the unrotated rectangle, to which a font is then fitted. Changing a layout does both,
 * reading the old state before it writes the new.
 */
#include "geometry/text/text_frame.h"

#include <cmath>

#include "csys/converter.h"
#include "frame/numeric.h"
#include "frame/styles/device_resolution.h"
#include "geometry/arcs.h"
#include "geometry/text/text_lines.h"
#include "geometry/text/text_measure.h"

namespace zeph {
namespace {

// The same length on the screen along the other axis, in whole pixels.
double asHorizontal(double vertical) {
  // Pixels need not be square: at 200 dots across and 100 down, 10 pixels of height are as long as
  // 20 of width.
  const DeviceResolution resolution = dev_GetResolution();
  return util_MulDivRound(util_Round32(std::trunc(vertical)), resolution.x, resolution.y);
}

double asVertical(double horizontal) {
  const DeviceResolution resolution = dev_GetResolution();
  return util_MulDivRound(util_Round32(std::trunc(horizontal)), resolution.y, resolution.x);
}

// The rectangle of a height which, turned by an angle of 1..3599, has these bounds.
RectD unrotated(const RectD& bounds, double height, int angle) {
  // Subtracting 1 puts a full quarter turn in the quadrant it ends, so the angle within the
  // quadrant is never 0 and neither is the sine divided by below. With square pixels, bounds of 20
  // by 100 from (0, 0), height 20 and angle 900 give the corner (0, 100) and width 100.
  const int quadrant = (angle - 1) / kQuarterTurn;
  const double withinQuadrant = geom_TenthsToRadians(angle - quadrant * kQuarterTurn);
  const double rise = height * std::cos(withinQuadrant);
  const double sine = std::sin(withinQuadrant);

  PointD corner{};
  double width = 0;
  switch (quadrant) {
    case 0:
      // The bounds touch the text's lower left corner at the bottom, which lies `rise` below its
      // first corner. What remains above the first corner is the climb of the top edge, hence the
      // width. The other cases are the same with the sides exchanged.
      corner = {bounds.x1, bounds.y2 - rise};
      width = asHorizontal((corner.y - bounds.y1) / sine);
      break;
    case 1:
      corner = {bounds.x2 - asHorizontal(rise), bounds.y2};
      width = (corner.x - bounds.x1) / sine;
      break;
    case 2:
      corner = {bounds.x2, bounds.y1 + rise};
      width = asHorizontal((bounds.y2 - corner.y) / sine);
      break;
    default:
      corner = {bounds.x1 + asHorizontal(rise), bounds.y1};
      width = (bounds.x2 - corner.x) / sine;
      break;
  }
  return rect_FromPointsD(corner, {corner.x + width, corner.y + height});
}

}  // namespace

std::array<PointD, 4> txt_RotateRect(const RectD& rect, int angle) {
  const double cosine = std::cos(geom_TenthsToRadians(angle));
  const double sine = std::sin(geom_TenthsToRadians(angle));
  const PointD size = rect_SizeD(rect);
  // Display y grows downwards, so a counter-clockwise turn subtracts the sine part.
  const PointD topRight{rect.x1 + size.x * cosine, rect.y1 - asVertical(size.x) * sine};
  const PointD down{asHorizontal(size.y) * sine, size.y * cosine};
  return {
      {{rect.x1, rect.y1}, topRight, {topRight.x + down.x, topRight.y + down.y}, {rect.x1 + down.x, rect.y1 + down.y}}};
}

RectD txt_FrameBounds(const RectD& rect, int angle) { return rect_BoundsD(txt_RotateRect(rect, angle)); }

MapObject txt_CreateText(FontMeasurer& fonts, const CSysConverter& converter, const FontStyle& font,
                         std::string_view text, PointD origin) {
  MapObject object(ObjType::Text);
  object.text().string = text.substr(0, kMaxTextLength);
  object.text().font = font;
  // Must be set before the frame is computed, which takes its measuring options from it.
  object.text().keepFontSize = fonts.newTextsKeepFontSize();
  txt_ComputeFrame(fonts, object, converter, origin);
  return object;
}

void txt_ComputeFrame(FontMeasurer& fonts, MapObject& object, const CSysConverter& converter, PointD origin) {
  TextShape& text = object.text();
  const RectD block =
      txt_MeasureTextBlock(fonts, text.font, text.string, origin,
                           {.spacing = text.spacing, .widen = !text.keepFontSize, .fixed = text.keepFontSize});
  text.frame = xform_ConvertFrame(block, converter);
  // Taken before the next line replaces the frame with the rotated bounds, whose height is a
  // different one.
  text.frameHeight = rect_Size32(text.frame).y;
  if (text.angle != 0) text.frame = xform_ConvertFrame(txt_FrameBounds(block, text.angle), converter);
  obj_UpdateTextBounds(object);
}

void txt_SetTextLayout(FontMeasurer& fonts, MapObject& object, const CSysConverter& converter,
                       const TextLayout& layout) {
  TextShape& text = object.text();
  // Read before the angle changes, since the stored frame only makes sense with the angle it was
  // computed for.
  const RectD shown = txt_UnrotatedDisplayRect(object, converter);
  text.angle = layout.angle.value_or(text.angle);
  if (layout.font) {
    text.font = *layout.font;
  } else {
    // The height of one line as shown now keeps the text's size when it is measured again: a frame
    // 50 high with three double-spaced lines gives 50 / 5 = 10.
    text.font.height = rect_SizeD(txt_SingleLineRect(shown, text.string, text.spacing)).y;
  }
  txt_ComputeFrame(fonts, object, converter, layout.origin.value_or(PointD{shown.x1, shown.y1}));
}

RectD txt_UnrotatedDisplayRect(const MapObject& object, const CSysConverter& converter) {
  const TextShape& text = object.text();
  const RectD bounds = xform_ConvertFrameBack(text.frame, converter);
  const int angle = geom_ReduceAngle(text.angle);
  if (angle == 0) return bounds;
  // The absolute value keeps the height positive whichever way up the conversion leaves the
  // rectangle.
  return unrotated(bounds, std::abs(rect_SizeD(xform_ConvertFrameBack(text.heightRect(), converter)).y), angle);
}

std::optional<FontStyle> txt_GetDisplayFont(FontMeasurer& fonts, const MapObject& object,
                                            const CSysConverter& converter) {
  const TextShape& text = object.text();
  if (!text.keepFontSize) {
    return txt_FitFontToFrame(fonts, txt_UnrotatedDisplayRect(object, converter), text.string, text.spacing,
                              /*widen=*/false, text.font);
  }
  FontStyle font = text.font;
  font.height = 0;
  return font;
}

RectD txt_GetDisplayRect(FontMeasurer& fonts, const MapObject& object, const CSysConverter& converter, bool rotated) {
  const TextShape& text = object.text();
  RectD rect = txt_UnrotatedDisplayRect(object, converter);
  if (text.keepFontSize && !text.cornersStored) return rotated ? xform_ConvertFrameBack(text.frame, converter) : rect;

  if (const auto font = txt_GetDisplayFont(fonts, object, converter)) {
    const TextLines lines = txt_CountLines(fonts, text.string, *font);
    rect.x2 = rect.x1 + lines.width;
    rect.y2 = rect.y1 + fonts.lineHeight() * txt_BlockHeight(lines.count, text.spacing);
  } else {
    // Only a text fitted to its frame can be without a font. Its frame was widened when stored, so
    // a width of 120 shows as 100.
    rect.x2 = rect.x1 + (rect.x2 - rect.x1) / kTextWidening;
  }
  return rotated && text.angle != 0 ? txt_FrameBounds(rect, text.angle) : rect;
}

}  // namespace zeph
