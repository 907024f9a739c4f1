// A converter moves coordinates between the integer spaces of two coordinate systems by the
// cheapest route that gives the right answer. It is a plain value, and no conversion fails:
// integer results are rounded and kept within kCoordinateLimit.
//
// Array forms write source.size() points, and the target may be the source itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "csys/coord_sys.h"

namespace zeph {

enum class Direction : std::uint8_t {
  // In the order the systems were given to xform_BuildConverter.
  FirstToSecond,
  SecondToFirst,
  // These two copy unless exactly one of the systems is a display system.
  DisplayToOther,
  OtherToDisplay,
};

// Default-constructed, it is the identity between two default planes.
struct CSysConverter {
  enum class Route : std::uint8_t {
    Identity,
    Chain,    // through the spaces in which the two systems differ
    Window,   // by integer proportion between `window` and the device rectangle
    RectMap,  // display = other * factor + constant
  };

  // The earliest space of the chain that the two systems have in common.
  enum class Shared : std::uint8_t { Nothing, LonLat, BaseUnits, Projected, Native };

  CoordSys display = csys_InitDefaultPlane();  // the only display system, else the first given
  CoordSys other = display;
  Route route = Route::Identity;
  Shared shared = Shared::Native;
  bool hasDisplaySide = false;
  bool swapped = false;  // `display` was given second

  // The device rectangle in the other system's integer space.
  Point32 windowOrigin = {0, 0};
  Point32 windowSize = {1, 1};

  PointD factor = {1, 1};
  PointD constant = {0, 0};
};

// The array forms that convert through a wider type do so this many points at a time, on the stack.
inline constexpr std::size_t kConvertBatch = 128;

[[nodiscard]] CSysConverter xform_BuildConverter(const CoordSys& first, const CoordSys& second);

// Maps one rectangle linearly onto the other. The display side counts as the first.
[[nodiscard]] CSysConverter xform_BuildDisplayOnlyConverter(const Rect32& display, const Rect32& other);

// A pure rescale that approximates the converter around a rectangle of the other system.
[[nodiscard]] CSysConverter xform_BuildRectConverter(const CSysConverter& converter, const Rect32& other);

[[nodiscard]] inline bool xform_IsIdentity(const CSysConverter& converter) {
  return converter.route == CSysConverter::Route::Identity;
}

// Whether each axis is only scaled and moved, so that bounds convert to bounds.
[[nodiscard]] inline bool xform_IsPureRescale(const CSysConverter& converter) {
  return converter.shared == CSysConverter::Shared::Native;
}

// ---- In any direction

void xform_ConvertPoints(std::span<const Point32> source, std::span<Point32> target, const CSysConverter& converter,
                         Direction direction);
void xform_ConvertPoints(std::span<const PointD> source, std::span<PointD> target, const CSysConverter& converter,
                         Direction direction);
[[nodiscard]] Point32 xform_ConvertPoint(Point32 p, const CSysConverter& converter, Direction direction);
[[nodiscard]] PointD xform_ConvertPoint(PointD p, const CSysConverter& converter, Direction direction);

// The bounds of the converted rectangle.
[[nodiscard]] Rect32 xform_ConvertRect(const Rect32& rect, const CSysConverter& converter, Direction direction);
[[nodiscard]] RectD xform_ConvertRect(const RectD& rect, const CSysConverter& converter, Direction direction);

// The frame of an ellipse or a text keeps its centre and the lengths of its sides, where its
// bounds would grow as the map turns it.
[[nodiscard]] Rect32 xform_ConvertFrameInt(const Rect32& frame, const CSysConverter& converter, Direction direction);
[[nodiscard]] RectD xform_ConvertFrameD(const RectD& frame, const CSysConverter& converter, Direction direction);

// ---- From the display to the other system

[[nodiscard]] Point32 xform_DeviceToSysInt(Point32 p, const CSysConverter& converter);
[[nodiscard]] PointD xform_DeviceToSysD(PointD p, const CSysConverter& converter);
[[nodiscard]] Point32 xform_DeviceDToSysInt(PointD p, const CSysConverter& converter);
[[nodiscard]] Point32 xform_Device16ToSysInt(Point16 p, const CSysConverter& converter);
[[nodiscard]] Rect32 xform_DeviceRectToSysInt(const Rect32& rect, const CSysConverter& converter);
[[nodiscard]] RectD xform_DeviceRectToSysD(const RectD& rect, const CSysConverter& converter);
[[nodiscard]] Rect32 xform_DeviceRectDToSysInt(const RectD& rect, const CSysConverter& converter);
[[nodiscard]] Rect32 xform_DeviceRect16ToSysInt(const Rect16& rect, const CSysConverter& converter);
[[nodiscard]] Rect32 xform_ConvertFrame(const RectD& rect, const CSysConverter& converter);

// The length of so many pixels at the centre of the device rectangle.
[[nodiscard]] std::int32_t xform_DeviceDistXToSys(std::int32_t pixels, const CSysConverter& converter);
[[nodiscard]] std::int32_t xform_DeviceDistYToSys(std::int32_t pixels, const CSysConverter& converter);

// ---- From the other system to the display. 16-bit results keep to DeviceRange::Drawing.

[[nodiscard]] Point32 xform_SysToDeviceInt(Point32 p, const CSysConverter& converter);
[[nodiscard]] PointD xform_SysToDeviceD(PointD p, const CSysConverter& converter);
[[nodiscard]] PointD xform_SysIntToDeviceD(Point32 p, const CSysConverter& converter);
[[nodiscard]] Point16 xform_SysToDevicePoint16(Point32 p, const CSysConverter& converter);
[[nodiscard]] Rect32 xform_SysRectToDeviceInt(const Rect32& rect, const CSysConverter& converter);
[[nodiscard]] Rect16 xform_SysRectToDeviceRect16(const Rect32& rect, const CSysConverter& converter);
[[nodiscard]] Rect32 xform_ConvertFrameToDisplay(const Rect32& rect, const CSysConverter& converter);
[[nodiscard]] RectD xform_ConvertFrameBack(const Rect32& rect, const CSysConverter& converter);

void xform_SysToDeviceInt(std::span<const Point32> source, std::span<Point32> target, const CSysConverter& converter);
void xform_SysToDevicePoints16(std::span<const Point32> source, std::span<Point16> target,
                               const CSysConverter& converter);

// The pixels, 1 to 32767, that a length covers at the centre of the device rectangle.
[[nodiscard]] std::int32_t xform_SysDistXToDevice(std::int32_t distance, const CSysConverter& converter);
[[nodiscard]] std::int32_t xform_SysDistYToDevice(std::int32_t distance, const CSysConverter& converter);

// ---- From the first system to the second

[[nodiscard]] Point32 xform_Sys1ToSys2Int(Point32 p, const CSysConverter& converter);
[[nodiscard]] PointD xform_Sys1ToSys2D(PointD p, const CSysConverter& converter);
[[nodiscard]] PointD xform_Sys1ToSys2IntToD(Point32 p, const CSysConverter& converter);
[[nodiscard]] Rect32 xform_Sys1ToSys2RectInt(const Rect32& rect, const CSysConverter& converter);

}  // namespace zeph
