// What a map draws on and with. Setting a pen, brush or font changes only this state; each primitive hands the device
// what it needs just before it draws.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "csys/rect.h"
#include "frame/styles/style_records.h"
#include "platform/device/context.h"

namespace zeph {

// A context that belongs to the host, which may free it at any time between two calls.
class BorrowedContext {
 public:
  BorrowedContext() = default;
  BorrowedContext(const std::shared_ptr<DeviceContext>& context) : context_(context.get()), owner_(context) {}

  // Null when there is none, or it has been freed.
  DeviceContext* get() const { return owner_.expired() ? nullptr : context_; }

 private:
  DeviceContext* context_ = nullptr;
  std::weak_ptr<DeviceContext> owner_;
};

// The part of the state that SavedTools puts back.
struct DrawTools {
  PenStyle pen = kDefaultPen;
  // Its back colour is also that of the text box: the brush or the font set last decides it.
  BrushStyle brush = kNullBrush;
  DeviceFont font;
  Colour textColour = kBlack;
  bool textBox = false;
};

struct DrawState {
  // The contexts to draw on and to measure with. For one that is null or freed, a context of 96 dots per inch stands
  // in that measures text and has no pixels.
  DeviceContext& output() { return orStandIn(outputContext); }
  DeviceContext& attribute() { return orStandIn(attributeContext); }

  Rect16 window{};
  DeviceResolution resolution;

  // Set by gdi_SetContexts.
  BorrowedContext outputContext;
  BorrowedContext attributeContext;
  double scale = 1;  // the y resolution over that of the attribute context

  // Set by gdi_SetClipRect.
  Rect16 clip{};
  int clipDepth = 0;  // the saves of the output context that the clip owns: 0, 1 or 2

  DrawTools tools;

  // The style and angle last given to font_SetStyle, from which text takes its effects.
  FontStyle currentFont;
  int currentFontAngle = 0;

  // Where the next lsty_LineTo starts.
  Point16 lineStart{};

  // The host asked for bitmap symbols to be drawn without masks, as printers need.
  bool printLogic = false;

  // Kept between calls, so that only a shape larger than any before it allocates.
  std::vector<DevicePoint> pointBuffer;

 private:
  DeviceContext& orStandIn(const BorrowedContext& borrowed) {
    DeviceContext* context = borrowed.get();
    return context ? *context : standIn_;
  }

  DeviceContext standIn_;
};

// ---- Contexts

// Sets the window rectangle, and the clip rectangle with it.
void gdi_SetWindow(DrawState& state, const Rect16& window);

// Begins work on a pair of contexts, which may be the same or null: stores them, forgets the clip's saves, works out
// the scale, and makes the state's resolution and the contexts' size of a pixel the library's current ones.
void gdi_SetContexts(DrawState& state, BorrowedContext output, BorrowedContext attribute);

// Ends work on the contexts: gives them the pen, brush and font of a new context.
void gdi_ReleaseObjects(DrawState& state);

// ---- Lengths

// A number of pixels of the attribute context in its logical units.
int gdi_LogicalWidth(DrawState& state, int pixels);
int gdi_LogicalHeight(DrawState& state, int pixels);

// Whole vertical units at the current resolution, rounded towards zero.
int gdi_TenthsPointToPixels(int tenths);

// The same length along the other axis at the current resolution, rounded.
int gdi_ToHorizontal(int verticalLength);
int gdi_ToVertical(int horizontalLength);

// ---- Tools

inline void gdi_SetPen(DrawState& state, const PenStyle& pen) { state.tools.pen = pen; }
inline void gdi_SetBrush(DrawState& state, const BrushStyle& brush) { state.tools.brush = brush; }

// An opaque brush whose fore and back colour are one.
inline void gdi_SetSolidBrush(DrawState& state, std::int32_t pattern, Colour colour) {
  gdi_SetBrush(state, {.pattern = pattern, .foreColour = colour, .backColour = colour});
}

// Puts the pen, brush and font back at the end of a scope.
class [[nodiscard]] SavedTools {
 public:
  explicit SavedTools(DrawState& state) : state_(state), saved_(state.tools) {}
  SavedTools(const SavedTools&) = delete;
  SavedTools& operator=(const SavedTools&) = delete;
  ~SavedTools() { state_.tools = std::move(saved_); }

 private:
  DrawState& state_;
  DrawTools saved_;
};

// How pens and brushes combine with what is there. Widening the clip also undoes a mode that was set inside it.
inline void gdi_SetRasterOp(DrawState& state, MixMode mix) { state.output().setMixMode(mix); }

// ---- Clip

// Clips the output to the part of `rect` that lies in the window; one that misses the window leaves the clip rectangle
// as it is. The first rectangle stays in force, a second narrows it, and each further one replaces the second. The
// window rectangle takes the latest one back. With none, the output context is as it was before the first.
void gdi_SetClipRect(DrawState& state, const std::optional<Rect16>& rect);

// None when the two do not even touch.
std::optional<Rect16> gdi_IntersectRect(const Rect16& a, const Rect16& b);

constexpr DevicePoint toDevice(Point16 point) { return {point.x, point.y}; }
constexpr DeviceRect toDevice(const Rect16& rect) { return {rect.x1, rect.y1, rect.x2, rect.y2}; }

}  // namespace zeph
