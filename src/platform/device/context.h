#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/primitives.h"
#include "platform/device/tools.h"
#include "platform/device/transfer.h"

namespace zeph {

class Bitmap;
class Painter;
class RoundedBox;
class ScaledFont;
class TextLine;

// A bitmap to draw on, with the tools, mapping and clip to draw with.
//
// Coordinates are logical units unless they are called pixels. Any value is safe, and the cost of
// a call follows what is visible. Shapes are not anti-aliased: they are filled with the brush and
// outlined with the pen, and one call mixes each pixel at most once. Text is in the system
// character set.
class DeviceContext {
 public:
  // A context without pixels: it measures text, and drawing on it does nothing.
  DeviceContext();
  explicit DeviceContext(std::shared_ptr<Bitmap> bitmap);
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  ~DeviceContext();

  // ---- The device

  Bitmap& bitmap() { return *bitmap_; }
  const Bitmap& bitmap() const { return *bitmap_; }
  DeviceResolution resolution() const { return resolution_; }
  // False, and no change, unless both lie in 1..32767.
  bool setResolution(DeviceResolution resolution);
  // The colour that drawing in `colour` really gives.
  Rgb nearestColour(Rgb colour) const;

  // ---- State: everything here is saved and restored

  const DevicePen& pen() const { return state_.pen; }
  void setPen(const DevicePen& pen) { state_.pen = pen; }
  const DeviceBrush& brush() const { return state_.brush; }
  void setBrush(const DeviceBrush& brush) { state_.brush = brush; }
  MixMode mixMode() const { return state_.mix; }
  void setMixMode(MixMode mix) { state_.mix = mix; }

  // Setting the font that is already set costs a comparison; recent fonts are cached.
  const DeviceFont& font() const { return state_.font; }
  void setFont(const DeviceFont& font);
  Rgb textColour() const { return state_.textColour; }
  void setTextColour(Rgb colour) { state_.textColour = colour; }
  // The colour of the box behind text; none for no box.
  std::optional<Rgb> textBackground() const { return state_.textBackground; }
  void setTextBackground(std::optional<Rgb> colour) { state_.textBackground = colour; }

  // Puts back the pen, brush and font of a new context: thin black, solid white, the default face.
  void resetTools();

  const DeviceMapping& mapping() const { return state_.mapping; }
  // False, and no change, when an extent is 0.
  bool setMapping(const DeviceMapping& mapping);

  // Narrows the clip; only restore() widens it again. A later mapping does not move it.
  void intersectClip(const DeviceRect& rect);
  // The pixels that drawing can reach.
  DeviceRect clipPixels() const;

  DevicePoint position() const { return state_.position; }
  void moveTo(DevicePoint point) { state_.position = point; }

  // Saves nest. restore() undoes the latest one, and is false when there is none.
  void save();
  bool restore();
  std::size_t saveDepth() const { return saved_.size(); }
  // Undoes saves until `depth` are left.
  void restoreTo(std::size_t depth);

  // ---- Shapes

  // A thin line leaves out its last pixel. lineTo() starts at the position and moves it.
  void lineTo(DevicePoint point);
  void polyline(std::span<const DevicePoint> points);
  // Closes the ring itself and fills it by the even-odd rule.
  void polygon(std::span<const DevicePoint> points);

  // These lie inside their box, whose corners may come in any order; a wide pen is centred on the
  // outermost pixels. `corner` is the size of the ellipse that rounds the corners.
  void rectangle(const DeviceRect& box);
  void roundRectangle(const DeviceRect& box, DeviceSize corner);
  void ellipse(const DeviceRect& box);
  // The part of the ellipse that runs counter-clockwise, as seen on the device, from the ray
  // through `start` to the ray through `end`; all of it when the rays are the same.
  void arc(const DeviceRect& box, DevicePoint start, DevicePoint end);
  void pie(const DeviceRect& box, DevicePoint start, DevicePoint end);

  // Paints a rectangle in one colour, whatever the brush and the mix mode.
  void fillRectangle(const DeviceRect& box, Rgb colour);

  // ---- Text

  FontMetrics fontMetrics() const;
  // The name of the face that was really chosen for the font.
  std::string faceName() const;
  // The length of the text's cell along the baseline, whatever the font's angle.
  std::int32_t textWidth(std::string_view text) const;
  // Draws one line. `corner` is the top left of its cell, and the font's angle turns it about that
  // point. Smooth on true colour.
  void drawText(DevicePoint corner, std::string_view text);
  // Fills the shapes of the characters with the brush, like any other shape, and draws no box.
  void fillText(DevicePoint corner, std::string_view text);

  // ---- Bitmaps

  // Stretches the pixels `from` of the source, or all of it, over `to`.
  void drawBitmap(const DeviceRect& to, const Bitmap& source, const DeviceRect& from,
                  const TransferOptions& options = {});
  void drawBitmap(const DeviceRect& to, const Bitmap& source, const TransferOptions& options = {});
  // Copies a rectangle from the same logical place of another context.
  void copyFrom(const DeviceContext& source, const DeviceRect& rect);

 private:
  struct State {
    DevicePen pen;
    DeviceBrush brush;
    MixMode mix = MixMode::Copy;
    DeviceFont font;
    Rgb textColour = kRgbBlack;
    std::optional<Rgb> textBackground;
    DeviceMapping mapping;
    std::optional<DeviceRect> clip;  // pixels
    DevicePoint position;
  };
  struct Scratch;  // buffers that are kept between calls

  Painter painter(MixMode mix);
  template <typename Fill, typename Outline>
  void draw(const Fill& fill, const Outline& outline);
  void drawRounded(const RoundedBox& shape);
  std::span<const DevicePoint> toPixels(std::span<const DevicePoint> points);
  ScaledFont& scaledFont() const;
  // The same text in the same font is laid out once: a map often measures and draws one symbol many times over.
  const TextLine& layOut(std::string_view text) const;

  std::shared_ptr<Bitmap> bitmap_;  // never null
  DeviceResolution resolution_;
  State state_;
  std::vector<State> saved_;
  std::unique_ptr<Scratch> scratch_;
  mutable std::shared_ptr<ScaledFont> scaledFont_;  // realised when first needed
  struct LaidOutLine;
  mutable std::unique_ptr<LaidOutLine> lastLine_;
};

// Puts a context's state back at the end of a scope, along with any saves left open inside it.
class SavedDeviceState {
 public:
  explicit SavedDeviceState(DeviceContext& context) : context_(context), depth_(context.saveDepth()) { context.save(); }
  SavedDeviceState(const SavedDeviceState&) = delete;
  SavedDeviceState& operator=(const SavedDeviceState&) = delete;
  ~SavedDeviceState() { context_.restoreTo(depth_); }

 private:
  DeviceContext& context_;
  std::size_t depth_;
};

}  // namespace zeph
