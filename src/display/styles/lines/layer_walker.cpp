/*
 * Walks a polyline once for one layer of a line style, drawing with the state's own pen and brush.
 * scan runs ahead to the next element that draws, applying the attributes it passes, and pending_
 * holds the length which that element still needs. walkTo and finishAt spend each segment on these
 * elements through walkWholeElements, and execute does the drawing. The constructor makes the
 * first scan, walkTo takes the vertices in order, and finishAt must come last, since it closes an
 * open figure and draws the tail.
 */
#include "display/styles/lines/layer_walker.h"

#include <cmath>

#include "display/styles/lines/pen_widths.h"
#include "display/styles/plain_shapes.h"
#include "frame/styles/device_resolution.h"

namespace zeph {
namespace {

constexpr LineElement kStop = {.op = LineOp::Stop};

// scan sorts elements with this and the predicates below: an op that fits none of them, apart from
// Restart and Stop, is passed over as an attribute and never executed.
bool hasLength(LineOp op) {
  return op == LineOp::Dash || op == LineOp::Gap || op == LineOp::BandTo || op == LineOp::OffsetTo;
}

bool isInstant(LineOp op) {
  return op == LineOp::Tick || op == LineOp::ChevronOut || op == LineOp::ChevronIn || op == LineOp::BeginBand ||
         op == LineOp::BeginOffset;
}

bool isEndMarker(LineOp op) { return op == LineOp::SolidUntil || op == LineOp::SkipUntil; }

bool lastsToLineEnd(LineOp op) { return op == LineOp::Solid || op == LineOp::Skip || isEndMarker(op); }

}  // namespace

LayerWalker::LayerWalker(DrawState& state, const LineLayer& layer, const PenStyle& line, double minLength,
                         Point16 start)
    : state_(state),
      colour_(line.colour),
      width_(lsty_WidthOf(line.width)),
      unit_(std::max(width_, 1)),
      minLength_(minLength),
      element_(layer.data()),
      mark_(layer.data()),
      segmentStart_(start) {
  const DeviceResolution resolution = dev_GetResolution();
  heading_.aspect = static_cast<double>(resolution.y) / resolution.x;

  gdi_SetPen(state_, {.pattern = kPenSolid, .flags = line.flags, .colour = colour_});
  setPenWidth(width_);
  gdi_SetSolidBrush(state_, kBrushSolid, colour_);
  // The first scan may already change the pen and brush, so both get the line's own values before
  // it.
  scan();
  gdi_MoveTo(state_, start);
}

// ---- Walking

void LayerWalker::walkTo(Point16 vertex) {
  const double length = aimAt(vertex);
  // segmentStart_ stays where it is, so the next length is measured from there: with a minimum of
  // 2 and vertices at x 0, 1 and 10, the walk goes straight from 0 to 10.
  if (length <= minLength_) return;

  if (const double rest = walkWholeElements(length); rest > 0) {
    execute(Reached::Vertex, rect_Point16ToD(vertex), rest);
    pending_ -= rest;
  }
  segmentStart_ = vertex;
}

void LayerWalker::finishAt(Point16 end) {
  // A last segment without length keeps the heading of the one before it, so that the end is still decorated.
  const double length = aimAt(end);
  const double rest = walkWholeElements(length);
  // This runs even with no length left, since a figure that is still open is closed and drawn
  // here.
  execute(Reached::LineEnd, rect_Point16ToD(end), rest);
  if (!lastsToLineEnd(op())) return;

  // With a unit of 2, an operand of 5 keeps the last 10 units for the tail, or the whole segment
  // if that is shorter.
  const double trim = isEndMarker(op()) ? std::min(lengthOperand(0), length) : 0;
  ++element_;
  scan();
  walkTail(heading_.step(rect_Point16ToD(end), -trim), trim);
}

// Turns towards the end of a segment and returns its length.
double LayerWalker::aimAt(Point16 end) {
  const double dx = end.x - segmentStart_.x;
  // At 200 by 100 units an inch, 50 vertical units count as 100 horizontal ones; Heading::step
  // goes back with the aspect of 0.5.
  const double dy = gdi_ToHorizontal(end.y - segmentStart_.y);
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    heading_.cos = dx / length;
    heading_.sin = dy / length;
  }
  return length;
}

// Executes the elements that end within the segment, and returns the length that is left of it.
double LayerWalker::walkWholeElements(double length) {
  double travelled = 0;
  // On 25 units, a repeating dash of 6 and gap of 4 end at 6, 10, 16 and 20; the next dash would
  // end at 26, so 5 is returned and walkTo leaves 1 pending. Instant elements have nothing pending
  // and run where the walk stands.
  while ((hasLength(op()) || isInstant(op())) && travelled + pending_ <= length) {
    travelled += pending_;
    execute(Reached::ElementEnd, heading_.step(rect_Point16ToD(segmentStart_), travelled), pending_);
    ++element_;
    scan();
  }
  return length - travelled;
}

// Executes, once, the elements that decorate the end of the line. Only the first may reach beyond `length`.
void LayerWalker::walkTail(PointD from, double length) {
  gdi_MoveTo(state_, roundToDevice(from));
  while (!wrapped_ && op() != LineOp::Stop) {
    from = heading_.step(from, pending_);
    execute(Reached::ElementEnd, from, pending_);
    ++element_;
    scan();
    if (!wrapped_ && pending_ > length) return execute(Reached::LineEnd, heading_.step(from, length), length);
    length -= pending_;
  }
}

// ---- Finding the next element that draws

void LayerWalker::scan() {
  wrapped_ = false;
  while (!hasLength(op()) && !isInstant(op()) && !lastsToLineEnd(op()) && op() != LineOp::Stop) {
    if (op() == LineOp::Restart) {
      // A round that covered no distance would repeat for ever.
      element_ = advanced_ ? mark_ : &kStop;
      advanced_ = false;
      wrapped_ = true;
    } else {
      applyAttribute();
      ++element_;
    }
  }
  pending_ = hasLength(op()) ? lengthOperand(0) : 0;
  // Ticks alone never set this, so a layer of Tick and Restart draws one tick and ends, while a
  // Gap of 5 between them lets it repeat.
  if (pending_ > 0) advanced_ = true;
}

void LayerWalker::applyAttribute() {
  const std::int32_t operand = element_->operands[0];
  PenStyle& pen = state_.tools.pen;
  switch (op()) {
    case LineOp::Mark: mark_ = element_ + 1; break;
    case LineOp::ScaleWidth: setPenWidth(operand * unit_); break;
    case LineOp::LineWidth: setPenWidth(width_); break;
    case LineOp::Widen: setPenWidth(lsty_WidthOf(operand) + unit_); break;
    case LineOp::MinWidth: setPenWidth(std::max<int>(pen.width, lsty_WidthOf(operand))); break;
    case LineOp::MaxWidth: setPenWidth(std::min<int>(pen.width, lsty_WidthOf(operand))); break;
    case LineOp::PenColour: pen.colour = operand; break;
    case LineOp::LinePenColour: pen.colour = colour_; break;
    case LineOp::FillColour: gdi_SetSolidBrush(state_, kBrushSolid, operand); break;
    case LineOp::LineFillColour: gdi_SetSolidBrush(state_, kBrushSolid, colour_); break;
    case LineOp::NoFill: gdi_SetBrush(state_, kNullBrush); break;
    default: break;
  }
}

void LayerWalker::setPenWidth(int width) {
  state_.tools.pen.width = static_cast<std::uint16_t>(std::min(width, INT16_MAX));
}

// ---- Drawing

// `length` is the stretch of the current element that ends at `place`.
void LayerWalker::execute(Reached reached, PointD place, double length) {
  const Point16 point = roundToDevice(place);
  // Ticks, chevrons and figures are set out from the rounded point, so they meet the line on the
  // pixel where it was drawn.
  const PointD centre = rect_Point16ToD(point);
  switch (op()) {
    case LineOp::Solid:
    case LineOp::Dash: return gdi_LineTo(state_, point);
    case LineOp::Gap:
    case LineOp::Skip: return gdi_MoveTo(state_, point);
    case LineOp::Tick: return drawTick(centre);
    case LineOp::ChevronOut: return drawChevron(centre, 1);
    case LineOp::ChevronIn: return drawChevron(centre, -1);
    case LineOp::BeginBand: return beginFigure(OffsetFigure::Kind::Band, centre);
    case LineOp::BeginOffset: return beginFigure(OffsetFigure::Kind::Line, centre);
    case LineOp::BandTo:
    case LineOp::OffsetTo: return continueFigure(reached, centre, length);
    case LineOp::SolidUntil:
    case LineOp::SkipUntil: return drawUntilTrim(reached, centre, length);
    default: return;
  }
}

void LayerWalker::drawTick(PointD centre) {
  gdi_MoveTo(state_, roundToDevice(heading_.step(centre, 0, lengthOperand(0))));
  gdi_LineTo(state_, roundToDevice(heading_.step(centre, 0, -lengthOperand(1))));
}

// The arms point forward for a direction of 1 and backward for -1.
void LayerWalker::drawChevron(PointD tip, double direction) {
  const double first = direction * lengthOperand(0);
  const double second = direction * lengthOperand(1);
  // Heading right on square pixels, with the tip at (10, 10) and both lengths 4, a direction of 1
  // draws (14, 6), the tip, (14, 14). If `first` is 0, this move already lands on the tip.
  gdi_MoveTo(state_, roundToDevice(heading_.step(tip, first, first)));
  if (first != 0) gdi_LineTo(state_, roundToDevice(tip));
  if (second != 0) gdi_LineTo(state_, roundToDevice(heading_.step(tip, second, -second)));
}

void LayerWalker::beginFigure(OffsetFigure::Kind kind, PointD centre) {
  figure_.begin(kind, element_->operands[0], centre, heading_, offsetOperands());
}

void LayerWalker::continueFigure(Reached reached, PointD centre, double length) {
  gdi_MoveTo(state_, roundToDevice(centre));
  if (!figure_.isOpen()) return;

  // The share of the element covered so far: with 10 in all, 6 pending and 3 in this stretch, it
  // is 1 - 3 / 10 = 0.7. An element that has ended gets exactly 1, which also avoids dividing by a
  // length of 0.
  const double fraction = reached == Reached::ElementEnd ? 1 : 1 - (pending_ - length) / lengthOperand(0);
  const SideOffsets offsets = figure_.startOffsets().towards(offsetOperands(), fraction);
  figure_.proceed(heading_);
  if (reached == Reached::Vertex) return figure_.passVertex(centre, heading_, offsets);

  figure_.endStretch(centre, heading_, offsets);
  if (figure_.isOpen() && reached != Reached::LineEnd) return;

  if (figure_.kind() == OffsetFigure::Kind::Band) {
    gdi_Polygon(state_, figure_.close());
  } else {
    gdi_Polyline(state_, figure_.close());
  }
}

void LayerWalker::drawUntilTrim(Reached reached, PointD place, double length) {
  // The trim counts only at the end of the line, so corners are reached in full. With a trim of
  // 10, SolidUntil draws 20 of the last 30 units, and nothing if only 8 are left.
  const double trim = reached == Reached::LineEnd ? lengthOperand(0) : 0;
  const Point16 point = roundToDevice(heading_.step(place, -trim));
  if (op() == LineOp::SolidUntil && trim < length) {
    gdi_LineTo(state_, point);
  } else {
    gdi_MoveTo(state_, point);
  }
}

}  // namespace zeph
