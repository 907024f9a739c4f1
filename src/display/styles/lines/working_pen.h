#pragma once

#include "display/styles/draw_state.h"
#include "display/styles/lines/pen_widths.h"

namespace zeph {

// For the life of the scope the current pen has its width in device units, as the plain shapes want it. Afterwards the
// caller's pen and brush are back.
class [[nodiscard]] WorkingPen {
 public:
  explicit WorkingPen(DrawState& state) : state_(state), line_(state.tools.pen), brush_(state.tools.brush) {
    state.tools.pen.width = static_cast<std::uint16_t>(lsty_WidthOf(line_.width));
  }
  WorkingPen(const WorkingPen&) = delete;
  WorkingPen& operator=(const WorkingPen&) = delete;

  ~WorkingPen() {
    gdi_SetPen(state_, line_);
    gdi_SetBrush(state_, brush_);
  }

  DrawState& state() const { return state_; }

  // The caller's pen, with its width code.
  const PenStyle& line() const { return line_; }

 private:
  DrawState& state_;
  PenStyle line_;
  BrushStyle brush_;
};

}  // namespace zeph
