// The conversions that callers know by name, and frames and lengths, all on top of the routes.
#include <utility>

#include "csys/converter.h"
#include "csys/display_system.h"
#include "csys/distance.h"

namespace zeph {
namespace {

// The four converted corners of a frame in the order of rect_CornersD, measured along its sides.
template <class Point, class Length>
auto frameSize(const std::array<Point, 4>& q, Length length) {
  // Exact equality picks the case. When sides 0-1 and 2-3 are still vertical, the width is the
  // horizontal gap between them, even if the other two sides now slope. For (0,0), (0,10),
  // (40,40), (40,30) the width is 40, not the slanting length 50, and the height is the mean of
  // two sides of 10.
  const bool upright = q[0].x == q[1].x && q[2].x == q[3].x;
  const bool level = q[0].y == q[3].y && q[1].y == q[2].y;
  return std::pair{upright ? length({q[0].x, 0}, {q[3].x, 0}) : (length(q[1], q[2]) + length(q[0], q[3])) / 2,
                   level ? length({0, q[0].y}, {0, q[1].y}) : (length(q[2], q[3]) + length(q[0], q[1])) / 2};
}

// The size that a cross of the given arms around `centre` has on the far side, halved.
Point32 halfSize(Point32 centre, Point32 arms, const CSysConverter& converter, Direction direction) {
  // The arms are half extents, so the rectangle is twice as wide as the distance asked for, and
  // halving its converted size undoes that. At 5 units to the pixel, an arm of 10 pixels gives a
  // rectangle of 20, which becomes 100 units and returns 50. An odd size loses its last half.
  const Point32 size = rect_Size32(xform_ConvertRect(rect_AroundPoint32(centre, arms.x, arms.y), converter, direction));
  return {size.x / 2, size.y / 2};
}

// Has no lower limit, unlike sysDistToDevice, so a distance too small for the other system's
// integers comes out as 0.
Point32 deviceDistToSys(Point32 pixels, const CSysConverter& converter) {
  return halfSize(csys_DeviceCenter(converter.display), pixels, converter, Direction::DisplayToOther);
}

Point32 sysDistToDevice(Point32 distance, const CSysConverter& converter) {
  // halfSize wants the centre in the space it converts from, so the device centre is first carried
  // over to the other system.
  const Point32 centre = xform_DeviceToSysInt(csys_DeviceCenter(converter.display), converter);
  const Point32 pixels = halfSize(centre, distance, converter, Direction::OtherToDisplay);
  // A distance of 0 or of a fraction of a pixel still gives 1. The axis whose arm was 0 is raised
  // to 1 as well, so a caller may use only the axis it asked about.
  return {std::clamp(pixels.x, 1, INT16_MAX), std::clamp(pixels.y, 1, INT16_MAX)};
}

}  // namespace

Rect32 xform_ConvertFrameInt(const Rect32& frame, const CSysConverter& converter, Direction direction) {
  // Sides stay parallel to the axes here, so the converted bounds already are the frame.
  // Converters from xform_BuildDisplayOnlyConverter also come this way, as they keep the default
  // Shared::Native.
  if (xform_IsPureRescale(converter)) return xform_ConvertRect(frame, converter, direction);

  auto corners = rect_Corners32(frame);
  xform_ConvertPoints(corners, corners, converter, direction);
  // Lengths are 64-bit so that frameSize can add two of them before halving without overflowing 32
  // bits.
  const auto [width, height] =
      frameSize(corners, [](Point32 a, Point32 b) { return std::int64_t{geom_PointDistance(a, b)}; });
  // The centre is converted by itself, since under a curved projection it need not fall midway
  // between the converted corners. Halving drops a remainder: a width of 41 gives arms of 20.
  return rect_AroundPoint32(xform_ConvertPoint(rect_Center32(frame), converter, direction), rect_Coord64To32(width / 2),
                            rect_Coord64To32(height / 2));
}

RectD xform_ConvertFrameD(const RectD& frame, const CSysConverter& converter, Direction direction) {
  if (xform_IsPureRescale(converter)) return xform_ConvertRect(frame, converter, direction);

  auto corners = rect_CornersD(frame);
  xform_ConvertPoints(corners, corners, converter, direction);
  const auto [width, height] = frameSize(corners, dist_Cartesian);
  return rect_AroundPointD(xform_ConvertPoint(rect_CenterD(frame), converter, direction), width / 2, height / 2);
}

Point32 xform_DeviceToSysInt(Point32 p, const CSysConverter& converter) {
  return xform_ConvertPoint(p, converter, Direction::DisplayToOther);
}

PointD xform_DeviceToSysD(PointD p, const CSysConverter& converter) {
  return xform_ConvertPoint(p, converter, Direction::DisplayToOther);
}

// Rounds only after converting. At 100 units to the pixel, 0.4 of a pixel is 40 units, which
// rounding the point first would lose.
Point32 xform_DeviceDToSysInt(PointD p, const CSysConverter& converter) {
  return rect_PointDTo32(xform_DeviceToSysD(p, converter));
}

Point32 xform_Device16ToSysInt(Point16 p, const CSysConverter& converter) {
  return xform_DeviceToSysInt(rect_Point16To32(p), converter);
}

Rect32 xform_DeviceRectToSysInt(const Rect32& rect, const CSysConverter& converter) {
  return xform_ConvertRect(rect, converter, Direction::DisplayToOther);
}

RectD xform_DeviceRectToSysD(const RectD& rect, const CSysConverter& converter) {
  return xform_ConvertRect(rect, converter, Direction::DisplayToOther);
}

Rect32 xform_DeviceRectDToSysInt(const RectD& rect, const CSysConverter& converter) {
  return rect_RectDTo32(xform_DeviceRectToSysD(rect, converter));
}

Rect32 xform_DeviceRect16ToSysInt(const Rect16& rect, const CSysConverter& converter) {
  return xform_DeviceRectToSysInt(rect_Rect16To32(rect), converter);
}

// The frame is measured and placed in doubles, and only the finished rectangle is rounded.
Rect32 xform_ConvertFrame(const RectD& rect, const CSysConverter& converter) {
  return rect_RectDTo32(xform_ConvertFrameD(rect, converter, Direction::DisplayToOther));
}

Point32 xform_SysToDeviceInt(Point32 p, const CSysConverter& converter) {
  return xform_ConvertPoint(p, converter, Direction::OtherToDisplay);
}

PointD xform_SysToDeviceD(PointD p, const CSysConverter& converter) {
  return xform_ConvertPoint(p, converter, Direction::OtherToDisplay);
}

// Widened before the conversion, so the result keeps its fractions of a pixel.
PointD xform_SysIntToDeviceD(Point32 p, const CSysConverter& converter) {
  return xform_SysToDeviceD(rect_Point32ToD(p), converter);
}

Point16 xform_SysToDevicePoint16(Point32 p, const CSysConverter& converter) {
  return rect_Point32To16(xform_SysToDeviceInt(p, converter), DeviceRange::Drawing);
}

Rect32 xform_SysRectToDeviceInt(const Rect32& rect, const CSysConverter& converter) {
  return xform_ConvertRect(rect, converter, Direction::OtherToDisplay);
}

Rect16 xform_SysRectToDeviceRect16(const Rect32& rect, const CSysConverter& converter) {
  return rect_Rect32To16(xform_SysRectToDeviceInt(rect, converter), DeviceRange::Drawing);
}

Rect32 xform_ConvertFrameToDisplay(const Rect32& rect, const CSysConverter& converter) {
  return xform_ConvertFrameInt(rect, converter, Direction::OtherToDisplay);
}

// xform_BuildRectConverter relies on this staying in doubles until it rounds the rectangle itself.
RectD xform_ConvertFrameBack(const Rect32& rect, const CSysConverter& converter) {
  return xform_ConvertFrameD(rect_Rect32ToD(rect), converter, Direction::OtherToDisplay);
}

// Follows the order in which the systems were given, so it also converts between two systems that
// are both displays or both not, where the device forms only copy.
Point32 xform_Sys1ToSys2Int(Point32 p, const CSysConverter& converter) {
  return xform_ConvertPoint(p, converter, Direction::FirstToSecond);
}

PointD xform_Sys1ToSys2D(PointD p, const CSysConverter& converter) {
  return xform_ConvertPoint(p, converter, Direction::FirstToSecond);
}

PointD xform_Sys1ToSys2IntToD(Point32 p, const CSysConverter& converter) {
  return xform_Sys1ToSys2D(rect_Point32ToD(p), converter);
}

Rect32 xform_Sys1ToSys2RectInt(const Rect32& rect, const CSysConverter& converter) {
  return xform_ConvertRect(rect, converter, Direction::FirstToSecond);
}

void xform_SysToDeviceInt(std::span<const Point32> source, std::span<Point32> target, const CSysConverter& converter) {
  xform_ConvertPoints(source, target, converter, Direction::OtherToDisplay);
}

// The target needs room for at least source.size() points; an empty source writes nothing.
void xform_SysToDevicePoints16(std::span<const Point32> source, std::span<Point16> target,
                               const CSysConverter& converter) {
  std::array<Point32, kConvertBatch> wide;
  for (std::size_t done = 0; done < source.size(); done += wide.size()) {
    // The last batch may be short: 300 points go as 128, 128 and 44.
    const auto batch = std::span(wide).first(std::min(wide.size(), source.size() - done));
    xform_SysToDeviceInt(source.subspan(done, batch.size()), batch, converter);
    rect_Points32To16(batch, target.subspan(done), DeviceRange::Drawing);
  }
}

// Only the x arm is set and only x is read back; the y forms mirror this.
std::int32_t xform_DeviceDistXToSys(std::int32_t pixels, const CSysConverter& converter) {
  return deviceDistToSys({pixels, 0}, converter).x;
}

std::int32_t xform_DeviceDistYToSys(std::int32_t pixels, const CSysConverter& converter) {
  return deviceDistToSys({0, pixels}, converter).y;
}

std::int32_t xform_SysDistXToDevice(std::int32_t distance, const CSysConverter& converter) {
  return sysDistToDevice({distance, 0}, converter).x;
}

std::int32_t xform_SysDistYToDevice(std::int32_t distance, const CSysConverter& converter) {
  return sysDistToDevice({0, distance}, converter).y;
}

}  // namespace zeph
