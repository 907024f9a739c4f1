/*
 * Opens, places and draws raster images, and keeps the palettes of the windows that show them.
 * ras_OpenTable puts a shared RasterImage into the table's registration, and the other table
 * functions fetch it from there through imageOf. Each image holds the one RasterLibrary, which the
 * file itself refers to only weakly, so the library goes away with the last image. The palette
 * functions work by window and find that library through the weak pointer.
 */
#include "tables/raster/raster_table.h"

#include <algorithm>

#include "csys/converter.h"
#include "frame/cancel.h"
#include "frame/errors.h"
#include "messages/raster_tables.h"
#include "platform/device/bitmap.h"
#include "platform/device/context.h"
#include "platform/image/raster_library.h"
#include "tables/definition/raster_registration.h"
#include "tables/registry/table_record.h"

namespace zeph {

// An open image. The library exists for as long as any does.
struct RasterImage {
  RasterImage(std::shared_ptr<RasterLibrary> owner, RasterLibrary::Image& opened)
      : library(std::move(owner)), handle(opened), description(RasterLibrary::describe(opened)) {}
  RasterImage(const RasterImage&) = delete;
  RasterImage& operator=(const RasterImage&) = delete;
  // The library member is destroyed after this body has run, so the library still exists while the
  // handle is closed, even for the last image. Copying is deleted because two owners would close
  // the handle twice.
  ~RasterImage() { library->close(handle); }

  Rect32 bounds() const { return {0, 0, description.width, description.height}; }

  const std::shared_ptr<RasterLibrary> library;
  RasterLibrary::Image& handle;
  const RasterDescription description;
};

namespace {

constexpr std::size_t kLeastControlPoints = 3;

struct LoadedRasterLibrary {
  std::weak_ptr<RasterLibrary> library;
};

// Weak, so that this global does not keep the library alive. When it has expired, no image is
// open, and the next openImage makes a new library.
LoadedRasterLibrary loaded;

// Turns the library's last error code into a message. Call it before anything else uses the
// library, as a later call could replace the code.
Failure failFrom(const RasterLibrary& library) {
  return fail(msg::RasterLibraryFailed, std::to_string(static_cast<int>(library.lastError())));
}

// If the file does not open and no other image is held, the library just made is released again on
// return.
std::shared_ptr<RasterImage> openImage(FileHandle file) {
  auto library = loaded.library.lock();
  if (!library) loaded.library = library = std::make_shared<RasterLibrary>();
  RasterLibrary::Image* image = library->open(file_GetPath(file));
  if (!image) return fail(msg::RasterImageNotOpened, file_GetFileName(file));
  return std::make_shared<RasterImage>(std::move(library), *image);
}

// Returns a shared pointer, so a caller's copy keeps both the image and the library alive even if
// the table is closed meanwhile.
std::shared_ptr<RasterImage> imageOf(const TableDescriptor* descriptor) {
  if (loaded.library.expired()) return fail(msg::RasterLibraryNotLoaded);
  if (!descriptor || !descriptor->rasterRegistration || !descriptor->rasterRegistration->image) {
    return fail(msg::NoRasterImage);
  }
  return descriptor->rasterRegistration->image;
}

// In pixels of the context, unrounded. An image is never turned or warped: in a display of another system it is
// stretched over the frame that it has there.
RasterPlacement placeImage(const Rect32& bounds, const CSysConverter& converter, const DeviceMapping& mapping) {
  const CSysConverter rescale = xform_BuildRectConverter(converter, bounds);
  // The corners go through the converter in floating point, then from logical units to pixels.
  // With window origin 100, window extent 200, viewport extent 400 and viewport origin 10, a
  // logical x of 150 becomes (150 - 100) * 400 / 200 + 10 = 110.
  const RectD edges = rect_MapCorners(rect_Rect32ToD(bounds), [&](PointD corner) {
    const PointD p = xform_SysToDeviceD(corner, rescale);
    return PointD{(p.x - mapping.windowOrigin.x) * mapping.viewportExtent.width / mapping.windowExtent.width +
                      mapping.viewportOrigin.x,
                  (p.y - mapping.windowOrigin.y) * mapping.viewportExtent.height / mapping.windowExtent.height +
                      mapping.viewportOrigin.y};
  });
  return {edges.x1, edges.y1, edges.x2, edges.y2};
}

// Used only to test whether anything would be visible. A placement may run from right to left or
// bottom to top, so its edges are put in order before they are rounded.
DeviceRect coveredPixels(const RasterPlacement& place) {
  const RectD edges = rect_NormalizeD({place.left, place.top, place.right, place.bottom});
  return {dev_RoundCoordinate(edges.x1), dev_RoundCoordinate(edges.y1), dev_RoundCoordinate(edges.x2),
          dev_RoundCoordinate(edges.y2)};
}

// Those that maps are most often drawn in: each channel off, half on or full.
bool isBasicColour(Rgb colour) {
  constexpr int kHalfOn = 128;
  constexpr int kFullOn = 255;
  const auto basic = [](int level) { return level == 0 || level == kHalfOn || level == kFullOn; };
  // For example (128, 0, 255) is basic, while (128, 64, 0) is not, because of its green level.
  return basic(rgb_Red(colour)) && basic(rgb_Green(colour)) && basic(rgb_Blue(colour));
}

// Each missing colour replaces the entry that is most like it, among those that nothing needs.
void makeRoomFor(std::span<const Rgb> colours, Bitmap& bitmap) {
  std::vector<Rgb> palette(bitmap.palette().begin(), bitmap.palette().end());
  // Marks the entries that at least one pixel uses. Changing one of them would change what is
  // already drawn, since the pixels hold only indexes.
  std::array<bool, 256> shown{};
  for (int y = 0; y < bitmap.height(); ++y) {
    for (const std::uint8_t index : bitmap.indexRow(y)) shown[index] = true;
  }
  std::vector<std::size_t> spare;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // An entry that already holds a wanted colour is no spare either, or making room for one
    // colour could remove another.
    if (!shown[i] && !isBasicColour(palette[i]) && std::ranges::count(colours, palette[i]) == 0) spare.push_back(i);
  }
  for (const Rgb colour : colours) {
    // The palette is searched again for each colour, so a colour listed twice takes only one
    // entry. Once the spares run out, the remaining colours are left out.
    if (spare.empty() || std::ranges::count(palette, colour) != 0) continue;
    const auto nearest =
        std::ranges::max_element(spare, {}, [&](std::size_t i) { return util_ColourSimilarity(palette[i], colour); });
    // The entry is written before the erase, which invalidates the iterator, and the erase keeps a
    // later colour from overwriting this one.
    palette[*nearest] = colour;
    spare.erase(nearest);
  }
  bitmap.setPalette(palette);
}

}  // namespace

// The descriptor must already have a raster registration, with its control points and display
// values filled in.
bool ras_OpenTable(TableDescriptor& descriptor) {
  RasterRegistration& registration = *descriptor.rasterRegistration;
  auto image = openImage(descriptor.dataFile.file);
  if (!image) return false;
  // Without a display mode the library's own setting for the image stays as it is.
  if (registration.displayMode) RasterLibrary::setMode(image->handle, RasterMode::Grey);
  if (!image->library->setDisplayValues(image->handle, registration.displayValues[0], registration.displayValues[1])) {
    return failFrom(*image->library);
  }

  // The count is tested before the fit, so that a table with one or two points gets the more exact
  // message.
  if (registration.points.size() < kLeastControlPoints) return fail(msg::TooFewControlPoints);
  if (!registration.fitted) return fail(msg::RasterHasNoCoordSys);
  if (!mapf_Create(descriptor.mapStore, MapStoreKind::BoundsOnly, registration.coordSys)) return false;
  mapf_SetExtent(descriptor.mapStore, image->bounds());
  mapf_SetBounds(descriptor.mapStore, image->bounds());

  registration.width = image->description.width;
  registration.height = image->description.height;
  // Stored last, when nothing more can fail. After an earlier failure the local pointer closes the
  // image, and imageOf goes on reporting that there is none.
  registration.image = std::move(image);
  return true;
}

bool ras_DrawTable(DeviceContext& context, const Rect16& area, const CSysConverter& converter,
                   const TableDescriptor& descriptor) {
  // Held here, since the host may close the table when it is asked whether to stop.
  const auto image = imageOf(&descriptor);
  if (!image) return false;

  RasterDrawing drawing;
  drawing.placement = placeImage(image->bounds(), converter, context.mapping());
  drawing.clip =
      context.mapping().toPixels(DeviceRect{area.x1, area.y1, area.x2, area.y2}).intersection(context.clipPixels());
  drawing.cancelled = map_PollCancel;
  // An image wholly outside the clip gives false without pushing an error, like a cancelled
  // drawing.
  if (drawing.clip.intersection(coveredPixels(drawing.placement)).empty()) return false;

  const RasterRegistration& registration = *descriptor.rasterRegistration;
  // A monochrome image skips the transparent colour, even if the registration asks for one.
  if (registration.transparent && image->description.kind != RasterKind::Monochrome) {
    drawing.transparent = RasterLibrary::resolveColour(image->handle, static_cast<Rgb>(registration.transparentColour));
  }
  // It fails only when it is cancelled, which is no error.
  return image->library->draw(image->handle, context.bitmap(), drawing);
}

bool ras_AddImagePalette(const TableRecord& table, RasterWindow window) {
  const auto image = imageOf(tab_GetMainDescriptor(table));
  if (image) image->library->addPalette(image->handle, window);
  return image != nullptr;
}

bool ras_ReleaseLayerImage(const TableRecord& table, RasterWindow window) {
  const auto image = imageOf(tab_GetMainDescriptor(table));
  // The handle's address selects a single image. ras_ForgetWindow passes null instead, to release
  // whatever the window holds.
  if (image) image->library->releaseImage(&image->handle, window);
  return image != nullptr;
}

void ras_ForgetWindow(RasterWindow window) {
  // With no library there are no images, so there is nothing to forget, and that is no error.
  if (const auto library = loaded.library.lock()) library->releaseImage(nullptr, window);
}

const std::vector<Rgb>* ras_GetPalette(RasterWindow window) {
  const auto library = loaded.library.lock();
  if (!library) return nullptr;
  const std::vector<Rgb>* palette = library->palette(window);
  if (!palette) return fail(msg::NoRasterPalette);
  return palette;
}

bool ras_RealizePalette(RasterWindow window, DeviceContext& context) {
  const auto library = loaded.library.lock();
  // False here is silent: a context that is not paletted needs no room made.
  if (!library || context.bitmap().format() != PixelFormat::Paletted) return false;
  const std::vector<Rgb>* palette = library->palette(window);
  if (!palette || palette->empty()) return false;
  makeRoomFor(*palette, context.bitmap());
  return true;
}

}  // namespace zeph
