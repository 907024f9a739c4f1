#pragma once

#include "display/styles/draw_state.h"
#include "display/styles/lines/line_style_file.h"
#include "display/styles/lines/offset_figure.h"

namespace zeph {

// Draws one layer of a line style: walks along a polyline and executes each element at the distance that it asks for.
// It changes the current pen and brush, allocates nothing, and ends whatever the layer holds.
class LayerWalker {
 public:
  // `line` has a width code and a real colour. A segment no longer than `minLength` is merged into the next.
  LayerWalker(DrawState& state, const LineLayer& layer, const PenStyle& line, double minLength, Point16 start);

  void walkTo(Point16 vertex);
  void finishAt(Point16 end);

 private:
  // Why an element is executed.
  enum class Reached { Vertex, ElementEnd, LineEnd };

  double aimAt(Point16 end);
  double walkWholeElements(double length);
  void walkTail(PointD from, double length);

  void scan();
  void applyAttribute();
  void setPenWidth(int width);

  void execute(Reached reached, PointD place, double length);
  void drawTick(PointD centre);
  void drawChevron(PointD tip, double direction);
  void beginFigure(OffsetFigure::Kind kind, PointD centre);
  void continueFigure(Reached reached, PointD centre, double length);
  void drawUntilTrim(Reached reached, PointD place, double length);

  LineOp op() const { return element_->op; }
  // An operand that counts pen widths.
  double lengthOperand(int index) const { return static_cast<double>(element_->operands[index]) * unit_; }
  SideOffsets offsetOperands() const { return {lengthOperand(1), lengthOperand(1) - lengthOperand(2)}; }

  DrawState& state_;
  const Colour colour_;
  const int width_;
  const int unit_;  // the width, but never 0
  const double minLength_;

  const LineElement* element_;
  const LineElement* mark_;
  double pending_ = 0;     // what is left of the current element's length
  bool wrapped_ = false;   // the last scan passed the end of the layer
  bool advanced_ = false;  // an element with a length came since the layer last wrapped

  Point16 segmentStart_;
  Heading heading_;
  OffsetFigure figure_;
};

}  // namespace zeph
