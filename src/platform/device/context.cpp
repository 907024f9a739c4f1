/*
 * Turns logical coordinates into pixels through the current mapping and paints them into the
 * bitmap within the clip. Most shapes go through draw(), which orders the brush and pen passes;
 * fillRectangle() and drawText() go round it, so the mix mode does not reach them. Text needs a
 * realised font and a laid-out line, both made on demand and kept. Whatever can alter the font's
 * size in pixels (a new font, mapping or resolution, or a restored state) drops the realised font,
 * and the next text call fetches one again.
 */
#include "platform/device/context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/device/bitmap.h"
#include "platform/device/raster/lines.h"
#include "platform/device/raster/painter.h"
#include "platform/device/raster/polygon.h"
#include "platform/device/raster/rounded_box.h"
#include "platform/device/text/scaled_font.h"
#include "platform/device/text/text_line.h"
#include "platform/distinct_points.h"

namespace zeph {
namespace {

constexpr int kMaxResolution = 32767;
constexpr double kMaxPenPixels = 1 << 24;
// A sixth of an inch: an em of 16 pixels at 96 dots per inch.
constexpr double kDefaultFontInches = 12.0 / kPointsPerInch;

// Rounds to the nearest pixel by the horizontal scale alone: a width of 3 at scale 0.5 gives 1.5 +
// 0.5, so 2. The lower bound leaves a pen of width 0 one pixel, and the upper one keeps the cast
// within int.
int widthInPixels(const DevicePen& pen, const DeviceMapping& mapping) {
  return static_cast<int>(std::clamp(pen.width * mapping.scaleX() + 0.5, 1.0, kMaxPenPixels));
}

}  // namespace

// It holds on to its font, so that no other font can take the address that tells whether the line still fits.
struct DeviceContext::LaidOutLine {
  // Members are initialised in the order of their declaration, so `line` comes last and must use
  // this->font: the parameter of that name has been moved from by then.
  LaidOutLine(std::shared_ptr<ScaledFont> font, std::string_view text, const TextLine::Options& options)
      : font(std::move(font)), text(text), options(options), line(*this->font, text, options) {}

  std::shared_ptr<ScaledFont> font;
  std::string text;
  TextLine::Options options;
  TextLine line;
};

// The points that toPixels() returns live in `pixels` and last until its next call.
struct DeviceContext::Scratch {
  std::vector<DevicePoint> pixels;
  PolygonFiller polygons;
  MixedPixels mixed;
};

DeviceContext::DeviceContext() : DeviceContext(nullptr) {}

// A null bitmap is replaced by an empty one, so the other methods can dereference bitmap_
// unchecked.
DeviceContext::DeviceContext(std::shared_ptr<Bitmap> bitmap)
    : bitmap_(bitmap ? std::move(bitmap) : std::make_shared<Bitmap>()), scratch_(std::make_unique<Scratch>()) {}

// Defined here because the unique_ptr members need Scratch and LaidOutLine to be complete types
// when they are destroyed.
DeviceContext::~DeviceContext() = default;

bool DeviceContext::setResolution(DeviceResolution resolution) {
  if (std::min(resolution.x, resolution.y) < 1) return false;
  if (std::max(resolution.x, resolution.y) > kMaxResolution) return false;
  resolution_ = resolution;
  // A font of height 0 takes its size from the resolution. The last line may stay, since layOut()
  // compares its font and aspect anyway.
  scaledFont_.reset();
  return true;
}

Rgb DeviceContext::nearestColour(Rgb colour) const { return bitmap_->colourOf(bitmap_->valueOf(colour)); }

// ---- State

void DeviceContext::setFont(const DeviceFont& font) {
  if (font == state_.font) return;
  state_.font = font;
  scaledFont_.reset();
}

// The mix mode, text colours, mapping, clip and position stay as they are.
void DeviceContext::resetTools() {
  setPen({});
  setBrush({});
  setFont({});
}

bool DeviceContext::setMapping(const DeviceMapping& mapping) {
  // Both extents serve as divisors, the window's in toPixels() and the viewport's in toLogical().
  // Testing them before the assignment leaves the old mapping whole on failure.
  for (const DeviceSize extent : {mapping.windowExtent, mapping.viewportExtent}) {
    if (extent.width == 0 || extent.height == 0) return false;
  }
  state_.mapping = mapping;
  scaledFont_.reset();
  return true;
}

// Kept in pixels. Where nothing overlaps, an edge pair may come out reversed; it stays empty
// however often it is narrowed, since left and top can only grow and right and bottom only shrink.
void DeviceContext::intersectClip(const DeviceRect& rect) {
  state_.clip = clipPixels().intersection(state_.mapping.toPixels(rect));
}

// The bounds are applied anew on each call because the bitmap is shared: dev_FreeBitmap() can
// empty it while a clip from its former size is still stored.
DeviceRect DeviceContext::clipPixels() const {
  if (!state_.clip) return bitmap_->bounds();
  const DeviceRect clip = state_.clip->intersection(bitmap_->bounds());
  return clip.empty() ? DeviceRect{} : clip;
}

void DeviceContext::save() { saved_.push_back(state_); }

bool DeviceContext::restore() {
  if (saved_.empty()) return false;
  restoreTo(saved_.size() - 1);
  return true;
}

// Entry `depth` holds the state from when that many saves were open. With three saves,
// restoreTo(1) puts back saved_[1] and leaves one. A depth already reached does nothing, so
// SavedDeviceState copes with code that has restored too far.
void DeviceContext::restoreTo(std::size_t depth) {
  if (depth >= saved_.size()) return;
  state_ = std::move(saved_[depth]);
  saved_.resize(depth);
  scaledFont_.reset();
}

// ---- Shapes

Painter DeviceContext::painter(MixMode mix) { return {*bitmap_, clipPixels(), mix, scratch_->mixed}; }

// `fill` paints the area and `outline` the edge, given the pen's width in pixels. Either may do
// nothing: open lines pass an empty fill, fillText() an empty outline. Both passes share one
// painter, and so one clip and one record in scratch_->mixed.
template <typename Fill, typename Outline>
void DeviceContext::draw(const Fill& fill, const Outline& outline) {
  Painter target = painter(state_.mix);
  const auto fillWithBrush = [&] {
    if (state_.brush.kind == DeviceBrush::Kind::None) return;
    target.use(state_.brush);
    fill(target);
  };
  // The outline wins where the two meet. A copy keeps what comes last, a mix what comes first.
  if (state_.mix == MixMode::Copy) fillWithBrush();
  if (state_.pen.visible) {
    target.use(state_.pen.colour);
    outline(target, widthInPixels(state_.pen, state_.mapping));
  }
  if (state_.mix != MixMode::Copy) fillWithBrush();
}

// At least two points give at least two pixels, so that a wide pen still leaves its dot.
std::span<const DevicePoint> DeviceContext::toPixels(std::span<const DevicePoint> points) {
  std::vector<DevicePoint>& buffer = scratch_->pixels;
  // The buffer never shrinks, so a smaller shape costs no resize. Callers pass at least two
  // points, which makes buffer[1] below valid.
  buffer.resize(std::max(buffer.size(), points.size()));
  // A run of equal points is copied once: at small scales that leaves a fraction of them.
  const bool plain = state_.mapping == DeviceMapping{};
  // The default mapping only clamps, so clamping during the copy replaces the mapping loop. Any
  // other mapping needs the full range first: with a window origin of 600000000, that same
  // coordinate maps to 0, but cut to the limit of 536870912 beforehand it would land far to the
  // left.
  constexpr std::int32_t kLimit = DeviceMapping::kCoordinateLimit;
  const std::size_t count = plain ? pts_ClampDistinct(points, -kLimit, kLimit, buffer.data())
                                  : pts_ClampDistinct(points, INT32_MIN, INT32_MAX, buffer.data());
  if (count == 1) buffer[1] = buffer[0];
  const std::span pixels(buffer.data(), std::max<std::size_t>(count, 2));
  if (!plain) {
    // Different logical points may become equal pixels here. The thin line code draws nothing for
    // such a step.
    for (DevicePoint& p : pixels) p = state_.mapping.toPixels(p);
  }
  return pixels;
}

// The position moves even if the pen is invisible.
void DeviceContext::lineTo(DevicePoint point) {
  polyline(std::array{state_.position, point});
  state_.position = point;
}

void DeviceContext::polyline(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  // The points are converted inside the outline pass, so an invisible pen costs no conversion.
  draw([](Painter&) {}, [&](Painter& target, int width) { raster_Polyline(target, toPixels(points), width); });
}

void DeviceContext::polygon(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  // Converted once, before draw(), because both passes read the same ring.
  const std::span<const DevicePoint> ring = toPixels(points);
  draw([&](Painter& target) { scratch_->polygons.fill(target, ring); },
       [&](Painter& target, int width) {
         raster_Polyline(target, ring, width);
         // Closes the ring. Thin segments omit their last pixel, so this one supplies ring.back(),
         // while ring.front() was painted by the first segment.
         raster_Line(target, ring.back(), ring.front(), width);
       });
}

void DeviceContext::drawRounded(const RoundedBox& shape) {
  draw([&](Painter& target) { shape.fill(target); }, [&](Painter& target, int width) { shape.outline(target, width); });
}

void DeviceContext::rectangle(const DeviceRect& box) { roundRectangle(box, {}); }

// The corner is a full ellipse size, halved here to radii: a width of 10 at scale 2 is 20 pixels,
// so a radius of 10. Negative sizes count as positive.
void DeviceContext::roundRectangle(const DeviceRect& box, DeviceSize corner) {
  const DeviceMapping& mapping = state_.mapping;
  drawRounded({mapping.toPixels(box), std::abs(corner.width * mapping.scaleX()) / 2,
               std::abs(corner.height * mapping.scaleY()) / 2});
}

void DeviceContext::ellipse(const DeviceRect& box) { drawRounded(RoundedBox::ellipse(state_.mapping.toPixels(box))); }

void DeviceContext::arc(const DeviceRect& box, DevicePoint start, DevicePoint end) {
  const DeviceMapping& mapping = state_.mapping;
  // The rays are mapped along with the box, so the sweep is judged on device pixels even if an
  // axis is mirrored.
  const Wedge wedge(mapping.toPixels(box), mapping.toPixels(start), mapping.toPixels(end));
  draw([](Painter&) {}, [&](Painter& target, int width) { wedge.drawArc(target, width); });
}

void DeviceContext::pie(const DeviceRect& box, DevicePoint start, DevicePoint end) {
  const DeviceMapping& mapping = state_.mapping;
  const Wedge wedge(mapping.toPixels(box), mapping.toPixels(start), mapping.toPixels(end));
  draw([&](Painter& target) { wedge.fill(target); },
       [&](Painter& target, int width) {
         wedge.drawArc(target, width);
         wedge.drawRadii(target, width);
       });
}

void DeviceContext::fillRectangle(const DeviceRect& box, Rgb colour) {
  Painter target = painter(MixMode::Copy);
  target.use(colour);
  RoundedBox(state_.mapping.toPixels(box), 0, 0).fill(target);
}

// ---- Text

ScaledFont& DeviceContext::scaledFont() const {
  if (!scaledFont_) {
    const DeviceFont& font = state_.font;
    // Height 0 ignores the mapping. Otherwise the sign is dropped and the vertical scale applied:
    // -12 at scale 2 gives 24 pixels.
    const double em =
        font.height == 0 ? kDefaultFontInches * resolution_.y : std::abs(font.height * state_.mapping.scaleY());
    scaledFont_ = ScaledFont::get({font.face, dev_RoundCoordinate(em), font.bold, font.italic});
  }
  return *scaledFont_;
}

// The reference lasts until a call with another text, font or option replaces the line.
const TextLine& DeviceContext::layOut(std::string_view text) const {
  const DeviceFont& font = state_.font;
  const TextLine::Options options = {.angle = font.angle,
                                     .aspect = static_cast<double>(resolution_.x) / resolution_.y,
                                     .underline = font.underline,
                                     .strikeOut = font.strikeOut};
  // Must come before the line is built, since it fills scaledFont_, which LaidOutLine then shares.
  ScaledFont& scaled = scaledFont();
  const LaidOutLine* last = lastLine_.get();
  if (!last || last->font.get() != &scaled || last->text != text || !(last->options == options)) {
    lastLine_ = std::make_unique<LaidOutLine>(scaledFont_, text, options);
  }
  return lastLine_->line;
}

// The font measures in pixels; dividing by the scale gives logical units, so an ascent of 32 at
// scale 2 is reported as 16.
FontMetrics DeviceContext::fontMetrics() const {
  FontMetrics metrics = scaledFont().metrics();
  for (std::int32_t* length : {&metrics.ascent, &metrics.descent, &metrics.internalLeading, &metrics.externalLeading}) {
    *length = dev_RoundCoordinate(*length / state_.mapping.scaleY());
  }
  return metrics;
}

std::string DeviceContext::faceName() const { return scaledFont().faceName(); }

std::int32_t DeviceContext::textWidth(std::string_view text) const {
  return dev_RoundCoordinate(layOut(text).width() / state_.mapping.scaleX());
}

void DeviceContext::drawText(DevicePoint corner, std::string_view text) {
  const TextLine& line = layOut(text);
  const DevicePoint origin = state_.mapping.toPixels(corner);
  Painter target = painter(MixMode::Copy);
  // The box goes first, or it would cover the characters.
  if (state_.textBackground) {
    target.use(*state_.textBackground);
    scratch_->polygons.fill(target, line.cell(origin));
  }
  // Blending writes to the bitmap without the painter, so the clip has to be handed over.
  if (bitmap_->isTrueColour()) {
    line.blend(*bitmap_, target.clip(), origin, state_.textColour);
  } else {
    target.use(state_.textColour);
    line.fill(target, origin);
  }
}

void DeviceContext::fillText(DevicePoint corner, std::string_view text) {
  // The line is laid out inside the fill pass, so without a brush no layout takes place.
  draw([&](Painter& target) { layOut(text).fill(target, state_.mapping.toPixels(corner)); }, [](Painter&, int) {});
}

// ---- Bitmaps

void DeviceContext::drawBitmap(const DeviceRect& to, const Bitmap& source, const DeviceRect& from,
                               const TransferOptions& options) {
  // `from` is in pixels of the source and is not mapped.
  dev_Transfer(*bitmap_, state_.mapping.toPixels(to), clipPixels(), source, from, options);
}

void DeviceContext::drawBitmap(const DeviceRect& to, const Bitmap& source, const TransferOptions& options) {
  drawBitmap(to, source, source.bounds(), options);
}

// Each side uses its own mapping, so contexts of different scale stretch the pixels.
void DeviceContext::copyFrom(const DeviceContext& source, const DeviceRect& rect) {
  drawBitmap(rect, source.bitmap(), source.mapping().toPixels(rect));
}

}  // namespace zeph
