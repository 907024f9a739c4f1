/*
 * Gives the host bitmaps and drawing contexts by handle, and lets it set up a context and draw on
 * it. The order of use is a bitmap first, then a context on that bitmap, then mapping, pen and
 * brush, then the shapes. Context calls look the handle up through one helper, which returns 0 for
 * an unknown handle and otherwise passes on the result of the work. Host styles, depths and points
 * are translated into the device types before they reach the context.
 */
#include "zeph/device.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "api/guard.h"
#include "platform/device/bitmap.h"
#include "platform/device/context.h"
#include "platform/device/handles.h"
#include "platform/device/text/font_catalog.h"

using namespace zeph;

namespace {

// A bitmap that couldn't be made becomes a null handle; one that was made is moved into the handle
// list.
ZephBitmap handleOf(std::optional<Bitmap> bitmap) { return bitmap ? dev_AddBitmap(std::move(*bitmap)) : nullptr; }

// Only the three named depths are accepted. Any other gives nullopt, and so a null handle from
// `zeph_bitmap_create`.
std::optional<PixelFormat> formatOf(int32_t depth) {
  if (depth == ZEPH_BITMAP_MONOCHROME) return PixelFormat::Monochrome;
  if (depth == ZEPH_BITMAP_PALETTED) return PixelFormat::Paletted;
  if (depth == ZEPH_BITMAP_TRUE_COLOUR) return PixelFormat::TrueColour;
  return std::nullopt;
}

std::optional<DeviceBrush> brushOf(int32_t style, Rgb colour) {
  // Hatches are found by subtraction, so the host's constants must run in the same order as Hatch.
  // This stops the build if the last ones drift apart, but it doesn't check those in between.
  static_assert(ZEPH_DEVICE_BRUSH_DIAGONAL_CROSS - ZEPH_DEVICE_BRUSH_HORIZONTAL ==
                static_cast<int>(Hatch::DiagonalCross));
  if (style == ZEPH_DEVICE_BRUSH_NONE) return DeviceBrush::none();
  if (style == ZEPH_DEVICE_BRUSH_SOLID) return DeviceBrush::solid(colour);
  // The range check guards the cast below. ZEPH_DEVICE_BRUSH_HORIZONTAL itself gives hatch 0, and
  // each later style gives one more.
  if (style < ZEPH_DEVICE_BRUSH_HORIZONTAL || style > ZEPH_DEVICE_BRUSH_DIAGONAL_CROSS) return std::nullopt;
  return DeviceBrush::hatched(static_cast<Hatch>(style - ZEPH_DEVICE_BRUSH_HORIZONTAL), colour, std::nullopt);
}

// Runs `use` on the context behind a handle. It may return false to fail.
template <class Use>
ZephBool withContext(ZephContext handle, const Use& use) {
  return guarded([&] {
    const auto context = dev_FindContext(handle);
    if (!context) return false;
    // Work that returns nothing counts as success. The choice must be made at compile time,
    // because returning a void expression would clash with the bool that this lambda returns
    // elsewhere.
    if constexpr (std::is_void_v<decltype(use(*context))>) {
      use(*context);
      return true;
    } else {
      return use(*context);
    }
  });
}

// Taking the drawing method as a member pointer lets polylines and polygons share the same checks
// and conversion.
ZephBool drawPoints(ZephContext handle, void (DeviceContext::*draw)(std::span<const DevicePoint>),
                    const ZephPoint32* points, int32_t count) {
  // A negative count must be stopped here, since it would turn into a huge unsigned size for the
  // vector. Null points fail even with a count of 0.
  if (!points || count < 0) return 0;
  return withContext(handle, [&](DeviceContext& context) {
    // The points are copied because DevicePoint is a separate type. This happens only after the
    // context is found, so an unknown handle costs no allocation.
    std::vector<DevicePoint> converted(count);
    std::transform(points, points + count, converted.begin(), [](ZephPoint32 p) { return DevicePoint{p.x, p.y}; });
    (context.*draw)(converted);
  });
}

}  // namespace

ZephBitmap zeph_bitmap_create(int32_t width, int32_t height, int32_t depth) {
  const auto format = formatOf(depth);
  return guarded([&] { return format ? handleOf(Bitmap::create(width, height, *format)) : nullptr; });
}

ZephBitmap zeph_bitmap_wrap(uint32_t* pixels, int32_t width, int32_t height, size_t stride) {
  return guarded([&] { return handleOf(Bitmap::wrap(pixels, width, height, static_cast<std::ptrdiff_t>(stride))); });
}

ZephBool zeph_bitmap_read(ZephBitmap bitmap, uint32_t* colours, size_t capacity) {
  return guarded([&] {
    const auto source = dev_FindBitmap(bitmap);
    // The capacity counts colours, not bytes: a 640 by 480 bitmap needs 307200. The cast comes
    // before the product so that it is computed as size_t rather than int. When there is too
    // little room, nothing is written.
    if (!source || !colours || capacity < static_cast<size_t>(source->width()) * source->height()) return false;
    // Rows follow each other without padding, so pixel (x, y) lands at y * width + x. With a width
    // of 4, pixel (1, 2) is element 9.
    for (int y = 0; y < source->height(); ++y) {
      for (int x = 0; x < source->width(); ++x) *colours++ = source->pixel(x, y);
    }
    return true;
  });
}

ZephBool zeph_bitmap_free(ZephBitmap bitmap) {
  return guarded([&] { return dev_FreeBitmap(bitmap); });
}

ZephContext zeph_context_create(ZephBitmap bitmap) {
  return guarded([&] {
    const auto target = dev_FindBitmap(bitmap);
    return target ? dev_AddContext(std::make_shared<DeviceContext>(target)) : nullptr;
  });
}

ZephBool zeph_context_free(ZephContext context) {
  return guarded([&] { return dev_FreeContext(context); });
}

ZephBool zeph_context_set_resolution(ZephContext context, int32_t x, int32_t y) {
  // The device's own verdict is returned, so 0 can mean either an unknown context or refused
  // values.
  return withContext(context, [&](DeviceContext& device) { return device.setResolution({x, y}); });
}

ZephBool zeph_context_set_mapping(ZephContext context, ZephPoint32 windowOrigin, ZephPoint32 windowExtent,
                                  ZephPoint32 viewportOrigin, ZephPoint32 viewportExtent) {
  const DeviceMapping mapping = {{windowOrigin.x, windowOrigin.y},
                                 {windowExtent.x, windowExtent.y},
                                 {viewportOrigin.x, viewportOrigin.y},
                                 {viewportExtent.x, viewportExtent.y}};
  return withContext(context, [&](DeviceContext& device) { return device.setMapping(mapping); });
}

ZephBool zeph_context_clear(ZephContext context, uint32_t colour) {
  return withContext(context, [&](DeviceContext& device) { device.bitmap().fill(colour); });
}

ZephBool zeph_context_set_pen(ZephContext context, int32_t style, int32_t width, uint32_t colour) {
  // An unknown style is turned down before the context is looked up, so the current pen stays.
  // Width and colour matter only for a solid pen.
  if (style != ZEPH_DEVICE_PEN_NONE && style != ZEPH_DEVICE_PEN_SOLID) return 0;
  const DevicePen pen = style == ZEPH_DEVICE_PEN_SOLID ? DevicePen::solid(colour, width) : DevicePen::none();
  return withContext(context, [&](DeviceContext& device) { device.setPen(pen); });
}

ZephBool zeph_context_set_brush(ZephContext context, int32_t style, uint32_t colour) {
  const auto brush = brushOf(style, colour);
  // An unknown style returns 0 here and leaves the context's brush as it was.
  return brush && withContext(context, [&](DeviceContext& device) { device.setBrush(*brush); });
}

ZephBool zeph_draw_polyline(ZephContext context, const ZephPoint32* points, int32_t count) {
  return drawPoints(context, &DeviceContext::polyline, points, count);
}

ZephBool zeph_draw_polygon(ZephContext context, const ZephPoint32* points, int32_t count) {
  return drawPoints(context, &DeviceContext::polygon, points, count);
}

ZephBool zeph_draw_rectangle(ZephContext context, ZephRect32 box) {
  return withContext(context, [&](DeviceContext& device) { device.rectangle({box.x1, box.y1, box.x2, box.y2}); });
}

ZephBool zeph_draw_ellipse(ZephContext context, ZephRect32 box) {
  return withContext(context, [&](DeviceContext& device) { device.ellipse({box.x1, box.y1, box.x2, box.y2}); });
}

ZephBool CVIsRightToLeftSystem() { return guarded(dev_HasRightToLeftFont); }
