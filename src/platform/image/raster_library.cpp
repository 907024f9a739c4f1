/*
 * Keeps decoded images, each with a tone for brightness, contrast and grey mode, and draws them
 * scaled by nearest pixel onto a target bitmap. The tone is applied while drawing and while a
 * window's colours are collected, so the stored pixels stay as decoded and a new setting shows at
 * the next call. The library owns the images; callers and window collections hold raw pointers, so
 * close takes an image out of the windows before freeing it. Failures are recorded in lastError_,
 * which a later success does not clear.
 */
#include "platform/image/raster_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "platform/image/image.h"
#include "platform/system/file_system.h"

namespace zeph {
namespace {

constexpr int kRowsPerPoll = 64;
constexpr std::size_t kPaletteSize = 256;
constexpr std::int64_t kMaxFileBytes = INT32_MAX;
// Stands for no colour: draw passes it when nothing is transparent, and drawRow starts from it so
// that the first pixel computes its value. Both rely on no stored colour being equal to it.
constexpr Rgb kNoColour = ~Rgb{0};
// The levels of one channel.
constexpr std::size_t kLevels = 256;
constexpr double kTopLevel = kLevels - 1;

// How the stored colours are shown.
struct Tone {
  // Starts as the identity, so level 200 is shown as 200 until setDisplayValues refills the table.
  Tone() { std::iota(levels.begin(), levels.end(), 0); }

  Rgb apply(Rgb colour) const {
    if (!grey) return rgb_Make(levels[rgb_Red(colour)], levels[rgb_Green(colour)], levels[rgb_Blue(colour)]);
    // Adding half the scale makes the division round to the nearest level. Brightness and contrast
    // then act on the luma, not on separate channels.
    const int level = levels[(rgb_Luma(colour) + kLumaScale / 2) / kLumaScale];
    return rgb_Make(level, level, level);
  }

  std::array<std::uint8_t, kLevels> levels{};
  bool grey = false;
};

std::optional<Bytes> readWholeFile(const std::string& path) {
  SystemFile file;
  const auto status = file.open(path, FileMode::Read) ? file.status() : std::nullopt;
  if (!status || status->size > kMaxFileBytes) return std::nullopt;
  Bytes bytes(status->size);
  // A file that yields fewer bytes than its reported size counts as unreadable.
  return file.readAt(0, bytes) == bytes.size() ? std::optional(std::move(bytes)) : std::nullopt;
}

// Along one axis: the pixel of the image under each pixel of the target, from `first` on.
struct Samples {
  int first = 0;
  std::vector<int> sources;
};

// A 2-pixel image placed from 0 to 4 puts targets 0 to 3 at 0.25, 0.75, 1.25 and 1.75, hence
// pixels 0, 0, 1, 1; placed from 4 to 0 it gives 1, 1, 0, 0. Positions run one way along the axis,
// so the accepted targets are consecutive and `first` is enough to locate them.
Samples sampleAxis(double from, double to, int imageSize, int begin, int end) {
  Samples samples;
  for (int at = begin; at < end; ++at) {
    const double source = (at + 0.5 - from) * imageSize / (to - from);
    // Written as a negation so that NaN is rejected too, which an axis of no length can produce
    // through 0 / 0.
    if (!(source >= 0 && source < imageSize)) continue;
    if (samples.sources.empty()) samples.first = at;
    samples.sources.push_back(static_cast<int>(source));
  }
  return samples;
}

// Neighbouring pixels are mostly alike, so a colour is worked out only where it changes.
void drawRow(const Bitmap& source, int sourceY, const Samples& columns, const Tone& tone, Rgb transparent,
             Bitmap& target, int y) {
  Rgb previous = kNoColour;
  std::uint32_t value = 0;
  int x = columns.first;
  for (const int sourceX : columns.sources) {
    // Transparency is tested on the stored colour, before the tone. Skipped pixels leave
    // `previous` alone, so it stays paired with `value`.
    if (const Rgb colour = source.pixel(sourceX, sourceY); colour != transparent) {
      if (colour != previous) value = target.valueOf(tone.apply(colour));
      previous = colour;
      target.setValue(x, y, value);
    }
    ++x;
  }
}

}  // namespace

struct RasterLibrary::Image {
  Bitmap pixels;
  Tone tone;
};

RasterLibrary::RasterLibrary() = default;
RasterLibrary::~RasterLibrary() = default;

RasterLibrary::Image* RasterLibrary::open(const std::string& path) {
  const auto bytes = readWholeFile(path);
  auto decoded = bytes ? img_Decode(*bytes) : std::nullopt;
  if (!decoded) {
    failWith(bytes ? RasterError::NotAnImage : RasterError::Unreadable);
    return nullptr;
  }
  // Each image has its own allocation, so the returned pointer survives growth of the vector.
  return images_.emplace_back(std::make_unique<Image>(Image{std::move(decoded->bitmap), {}})).get();
}

void RasterLibrary::close(Image& image) {
  // releaseImage may erase the window's entry, so the iterator moves on before the call.
  for (auto window = windows_.begin(); window != windows_.end();) releaseImage(&image, (window++)->first);
  std::erase_if(images_, [&](const auto& held) { return held.get() == &image; });
}

RasterDescription RasterLibrary::describe(const Image& image) {
  const Bitmap& pixels = image.pixels;
  // Multiplying by the blue level repeats it in all three channels: blue 0x40 gives 0x404040,
  // which equals the colour only if that is grey.
  const auto isGrey = [](Rgb colour) { return colour == rgb_Make(1, 1, 1) * rgb_Blue(colour); };
  // An empty palette passes all_of as grey, so the true-colour test has to follow. Monochrome
  // comes last because it overrides both grey and paletted.
  RasterKind kind = std::ranges::all_of(pixels.palette(), isGrey) ? RasterKind::Grey : RasterKind::Paletted;
  if (pixels.isTrueColour()) kind = RasterKind::TrueColour;
  if (pixels.format() == PixelFormat::Monochrome) kind = RasterKind::Monochrome;
  return {pixels.width(), pixels.height(), kind};
}

void RasterLibrary::setMode(Image& image, RasterMode mode) { image.tone.grey = mode == RasterMode::Grey; }

bool RasterLibrary::setDisplayValues(Image& image, int brightness, int contrast) {
  if (std::min(brightness, contrast) < 0 || std::max(brightness, contrast) > 2 * kNeutral) {
    return failWith(RasterError::BadValue);
  }
  // Contrast runs from a flat grey to a threshold, brightness from black to white.
  constexpr double kMiddle = kTopLevel / 2;
  // Contrast 25 gives a gain of 0.5, 50 gives 1 and 75 gives 50 / 25 = 2. The floor of 0.1 avoids
  // a division by zero at 100, where the gain is 500 and levels 127 and 128 land on 0 and 255.
  const double gain =
      contrast <= kNeutral ? contrast / double{kNeutral} : kNeutral / std::max(2.0 * kNeutral - contrast, 0.1);
  const double lift = (brightness - kNeutral) * kTopLevel / kNeutral;
  for (std::size_t level = 0; level < kLevels; ++level) {
    // Clamping before the lift lets brightness 0 blacken everything at any contrast; otherwise
    // level 255 at gain 500 would stay far above the range even after a lift of -255. Starting
    // from the plain level keeps repeated calls from adding up.
    const double contrasted = std::clamp((static_cast<double>(level) - kMiddle) * gain + kMiddle, 0.0, kTopLevel);
    image.tone.levels[level] = static_cast<std::uint8_t>(std::lround(std::clamp(contrasted + lift, 0.0, kTopLevel)));
  }
  return true;
}

Rgb RasterLibrary::resolveColour(const Image& image, Rgb colour) {
  return image.pixels.colourOf(image.pixels.valueOf(colour & kRgbWhite));
}

bool RasterLibrary::draw(const Image& image, Bitmap& target, const RasterDrawing& drawing) {
  const Bitmap& source = image.pixels;
  const RasterPlacement& place = drawing.placement;
  // Limits sampling to pixels that exist in the target, so drawRow needs no bounds checks.
  const DeviceRect visible = drawing.clip.intersection(target.bounds());
  const Samples columns = sampleAxis(place.left, place.right, source.width(), visible.left, visible.right);
  const Samples rows = sampleAxis(place.top, place.bottom, source.height(), visible.top, visible.bottom);

  int drawn = 0;
  for (const int sourceY : rows.sources) {
    // Asked before rows 0, 64, 128 and so on of those drawn. Rows finished before a cancellation
    // stay in the target.
    if (drawn % kRowsPerPoll == 0 && drawing.cancelled && drawing.cancelled()) return failWith(RasterError::Cancelled);
    drawRow(source, sourceY, columns, image.tone, drawing.transparent.value_or(kNoColour), target,
            rows.first + drawn++);
  }
  return true;
}

void RasterLibrary::addPalette(const Image& image, Window window) {
  std::vector<const Image*>& images = windows_[window].images;
  if (std::ranges::find(images, &image) == images.end()) images.push_back(&image);
}

void RasterLibrary::releaseImage(const Image* image, Window window) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  std::erase(found->second.images, image);
  // A window stays in the map only while it has an image, which lets palette treat a missing entry
  // as a window without images.
  if (!image || found->second.images.empty()) windows_.erase(found);
}

const std::vector<Rgb>* RasterLibrary::palette(Window window) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) {
    failWith(RasterError::NoImageInWindow);
    return nullptr;
  }
  std::vector<Rgb>& palette = found->second.palette;
  // The vector is refilled on each call because tones may have changed, so a pointer returned
  // earlier sees the new contents.
  palette.clear();
  for (const Image* image : found->second.images) {
    for (const Rgb stored : image->pixels.palette()) {
      const Rgb shown = image->tone.apply(stored);
      // Duplicates are judged by the shown colour: two stored colours that the tone makes equal
      // take one place.
      if (palette.size() < kPaletteSize && std::ranges::find(palette, shown) == palette.end()) palette.push_back(shown);
    }
  }
  return &palette;
}

bool RasterLibrary::failWith(RasterError error) {
  lastError_ = error;
  return false;
}

}  // namespace zeph
