#pragma once

#include <memory>

#include "display/styles/draw_state.h"
#include "support/pictures.h"

namespace zeph::test {

// A drawing state that is ready to draw on a white bitmap. While it exists its resolution is the current one.
struct Canvas {
  explicit Canvas(int width, int height, DeviceResolution resolution = {}, PixelFormat format = PixelFormat::TrueColour)
      : context(newCanvas(width, height, format)) {
    gdi_SetWindow(state, {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
    state.resolution = resolution;
    gdi_SetContexts(state, context, context);
  }

  ~Canvas() {
    state.resolution = {};
    gdi_SetContexts(state, {}, {});
  }

  Bitmap& bitmap() const { return context->bitmap(); }
  Rgb pixel(int x, int y) const { return bitmap().pixel(x, y); }

  std::shared_ptr<DeviceContext> context;
  DrawState state;
};

}  // namespace zeph::test
