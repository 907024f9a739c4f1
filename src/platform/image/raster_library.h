// The raster library: it holds the images of raster tables, draws them, and collects their colours for each window.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/primitives.h"

namespace zeph {

class Bitmap;

enum class RasterKind : std::uint8_t { Paletted = 1, Grey = 2, TrueColour = 3, Monochrome = 4 };
enum class RasterMode : std::uint8_t { Colour = 1, Grey = 2 };
enum class RasterError : std::uint8_t { None, Unreadable, NotAnImage, BadValue, NoImageInWindow, Cancelled };

struct RasterDescription {
  std::int32_t width = 0;
  std::int32_t height = 0;
  RasterKind kind = RasterKind::TrueColour;
};

// Where the outer edges of the whole image lie on a bitmap, in pixels. They may be far outside it, or crossed for an
// image that is mirrored.
struct RasterPlacement {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct RasterDrawing {
  RasterPlacement placement;
  DeviceRect clip;
  std::optional<Rgb> transparent;  // A colour of the image as it is stored.
  bool (*cancelled)() = nullptr;   // Asked between bands of rows.
};

class RasterLibrary {
 public:
  struct Image;
  using Window = const void*;

  static constexpr int kNeutral = 50;

  RasterLibrary();
  ~RasterLibrary();

  // A PNG, JPEG, TIFF, GIF or BMP file, at an absolute path. The image lasts until it is closed; null on failure.
  Image* open(const std::string& path);
  void close(Image& image);
  static RasterDescription describe(const Image& image);

  static void setMode(Image& image, RasterMode mode);
  // Each from 0 to 100.
  [[nodiscard]] bool setDisplayValues(Image& image, int brightness, int contrast);
  // The nearest colour that the image can hold.
  static Rgb resolveColour(const Image& image, Rgb colour);

  // Each pixel of the target takes the pixel of the image under its centre, so the cost follows what is visible and
  // drawing in pieces leaves no seams.
  [[nodiscard]] bool draw(const Image& image, Bitmap& target, const RasterDrawing& drawing);

  void addPalette(const Image& image, Window window);
  // Takes one image out of a window, or all for null.
  void releaseImage(const Image* image, Window window);
  // The first 256 different colours that the window's images are shown in, true-colour ones aside. Valid until those
  // images change; null when the window has none.
  const std::vector<Rgb>* palette(Window window);

  RasterError lastError() const { return lastError_; }

 private:
  struct Collection {
    std::vector<const Image*> images;
    std::vector<Rgb> palette;
  };

  bool failWith(RasterError error);

  std::vector<std::unique_ptr<Image>> images_;
  std::map<Window, Collection> windows_;
  RasterError lastError_ = RasterError::None;
};

}  // namespace zeph
