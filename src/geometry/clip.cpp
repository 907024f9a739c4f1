#include "geometry/clip.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "csys/converter.h"
#include "geometry/exact.h"
#include "platform/distinct_points.h"

namespace zeph {
namespace {

// In the order they are clipped against. Bit n of an outcode says that a point lies beyond edge n.
enum Edge { kLowX, kHighX, kLowY, kHighY, kEdgeCount };

// Points are converted and written in runs of this many, in buffers on the stack.
constexpr std::size_t kBatchPoints = 256;

unsigned outcode(Point32 point, const Rect32& rect) {
  const unsigned x = point.x < rect.x1 ? 1U << kLowX : point.x > rect.x2 ? 1U << kHighX : 0;
  const unsigned y = point.y < rect.y1 ? 1U << kLowY : point.y > rect.y2 ? 1U << kHighY : 0;
  return x | y;
}

bool isBeyond(unsigned code, int edge) { return (code >> edge & 1U) != 0; }

// Where the segment, whose ends lie on different sides of the edge, crosses the edge's line.
Point32 edgeCrossing(Point32 a, Point32 b, const Rect32& rect, int edge) {
  const Offset64 step = geom_Offset(a, b);
  if (edge == kLowX || edge == kHighX) {
    const std::int32_t x = edge == kLowX ? rect.x1 : rect.x2;
    return {x, static_cast<std::int32_t>(a.y + geom_DivRound((Int128{x} - a.x) * step.y, step.x))};
  }
  const std::int32_t y = edge == kLowY ? rect.y1 : rect.y2;
  return {static_cast<std::int32_t>(a.x + geom_DivRound((Int128{y} - a.y) * step.x, step.y)), y};
}

// Sutherland-Hodgman as a pipeline: each vertex passes through one stage per edge, with no list between them.
template <class OutPoint>
class PolygonClipper {
 public:
  PolygonClipper(const Rect32& rect, std::vector<OutPoint>& out)
      : rect_(rect),
        rectFits16_(rect.x1 >= INT16_MIN && rect.y1 >= INT16_MIN && rect.x2 <= INT16_MAX && rect.y2 <= INT16_MAX),
        out_(out) {
    out_.clear();
  }

  template <class InPoint>
  bool clip(std::span<const InPoint> points, std::size_t maximum) {
    feed(points, maximum);
    if (!points.empty() && points.front() == points.back()) close();
    return out_.size() <= maximum;
  }

  // Takes the next points of the same ring or line; the clipper goes on where the last call ended.
  template <class InPoint>
  void feed(std::span<const InPoint> points, std::size_t maximum) {
    const auto pointAt = [&](std::size_t i) { return Point32{points[i].x, points[i].y}; };
    for (std::size_t i = 0; i < points.size() && out_.size() <= maximum;) {
      const Vertex vertex = vertexAt(pointAt(i++));
      pass<kLowX>(vertex);
      if (vertex.code != 0) continue;

      // The inside points that follow an inside point cross no edge.
      i += emitWhileInside(points.subspan(i));
      for (Stage& stage : stages_) stage.last = {pointAt(i - 1), 0};
    }
  }

  template <int kEdge = kLowX>
  void close() {
    if constexpr (kEdge == kEdgeCount) {
      if (!out_.empty()) emit({out_.front().x, out_.front().y});
    } else {
      if (const Stage& stage = stages_[kEdge]; stage.first) passCrossing<kEdge>(stage.last, *stage.first);
      close<kEdge + 1>();
    }
  }

 private:
  struct Vertex {
    Point32 point{};
    unsigned code = 0;
  };

  struct Stage {
    std::optional<Vertex> first;
    Vertex last;
  };

  [[nodiscard]] Vertex vertexAt(Point32 point) const { return {point, outcode(point, rect_)}; }

  template <int kEdge>
  void pass(const Vertex& vertex) {
    if constexpr (kEdge == kEdgeCount) {
      emit(vertex.point);
    } else {
      Stage& stage = stages_[kEdge];
      if (stage.first) {
        passCrossing<kEdge>(vertex, stage.last);
      } else {
        stage.first = vertex;
      }
      stage.last = vertex;
      if (!isBeyond(vertex.code, kEdge)) pass<kEdge + 1>(vertex);
    }
  }

  template <int kEdge>
  void passCrossing(const Vertex& a, const Vertex& b) {
    if (isBeyond(a.code ^ b.code, kEdge)) pass<kEdge + 1>(vertexAt(edgeCrossing(a.point, b.point, rect_, kEdge)));
  }

  static OutPoint narrowed(Point32 point) {
    using Coordinate = decltype(OutPoint::x);
    return {static_cast<Coordinate>(point.x), static_cast<Coordinate>(point.y)};
  }

  void emit(Point32 point) {
    if (out_.empty() || out_.back() != narrowed(point)) out_.push_back(narrowed(point));
  }

  // Goes on from an inside point, and returns how many more it took. This is nearly all the work of drawing a detailed
  // map, where no processor can guess whether a point repeats: so there is no branch on that.
  template <class InPoint>
  std::size_t emitWhileInside(std::span<const InPoint> points) {
    if constexpr (std::is_same_v<InPoint, Point32> && std::is_same_v<OutPoint, Point16>) {
      if (rectFits16_) return narrowWhileInside(points);
    }
    const Rect32 rect = rect_;
    Point32 last = {out_.back().x, out_.back().y};
    std::array<OutPoint, kBatchPoints> batch;
    std::size_t taken = 0;
    for (bool inside = true; inside && taken < points.size();) {
      std::size_t count = 0;
      const std::size_t end = std::min(taken + batch.size(), points.size());
      if (allInside(points.subspan(taken, end - taken), rect)) {
        for (; taken < end; ++taken) {
          const Point32 point = {points[taken].x, points[taken].y};
          batch[count] = narrowed(point);
          count += ((point.x ^ last.x) | (point.y ^ last.y)) != 0;
          last = point;
        }
      }
      for (; taken < end; ++taken) {
        const Point32 point = {points[taken].x, points[taken].y};
        inside = rect_PointIn32(point, rect);
        if (!inside) break;
        batch[count] = narrowed(point);
        count += ((point.x ^ last.x) | (point.y ^ last.y)) != 0;
        last = point;
      }
      out_.insert(out_.end(), batch.begin(), batch.begin() + count);
    }
    return taken;
  }

  // The same for the usual case, where everything inside fits in 16 bits.
  std::size_t narrowWhileInside(std::span<const Point32> points) {
    std::array<Point16, kBatchPoints> batch;
    std::size_t taken = 0;
    while (taken < points.size()) {
      const auto part = points.subspan(taken, std::min(batch.size(), points.size() - taken));
      const Point32 last = taken == 0 ? Point32{out_.back().x, out_.back().y} : points[taken - 1];
      const DistinctRun run = pts_NarrowDistinctWithin(part, rect_, last, batch.data());
      out_.insert(out_.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(run.kept));
      taken += run.taken;
      if (run.taken < part.size()) break;
    }
    return taken;
  }

  // A whole batch is asked at once, two points at a time and without a branch, so that the loop that then goes through
  // it needs no test per point.
  template <class InPoint>
  static bool allInside(std::span<const InPoint> points, const Rect32& rect) {
    if (rect.x1 > rect.x2 || rect.y1 > rect.y2) return false;
    // In unsigned arithmetic a number below the low edge comes out above the width.
    using Lanes [[gnu::vector_size(16)]] = std::uint32_t;
    const auto lanes = [](std::int32_t x, std::int32_t y) {
      return Lanes{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x),
                   static_cast<std::uint32_t>(y)};
    };
    const Lanes low = lanes(rect.x1, rect.y1);
    const Lanes size = lanes(rect.x2, rect.y2) - low;
    Lanes beyond = {};
    std::size_t i = 0;
    if constexpr (sizeof(InPoint) == 2 * sizeof(std::uint32_t)) {
      for (; i + 2 <= points.size(); i += 2) {
        Lanes pair;
        std::memcpy(&pair, &points[i], sizeof pair);
        beyond |= static_cast<Lanes>(pair - low > size);
      }
    }
    for (; i < points.size(); ++i) beyond |= static_cast<Lanes>(lanes(points[i].x, points[i].y) - low > size);
    return (beyond[0] | beyond[1] | beyond[2] | beyond[3]) == 0;
  }

  const Rect32 rect_;
  const bool rectFits16_;  // and so does every point inside it
  std::vector<OutPoint>& out_;
  std::array<Stage, kEdgeCount> stages_{};
};

}  // namespace

bool clip_Segment(Point32& start, Point32& end, const Rect32& rect) {
  Point32* moving = &start;
  Point32* other = &end;
  for (;;) {
    const unsigned code = outcode(*moving, rect);
    const unsigned otherCode = outcode(*other, rect);
    if ((code | otherCode) == 0) return true;
    if ((code & otherCode) != 0) return false;
    if (code == 0) {
      std::swap(moving, other);
    } else {
      *moving = edgeCrossing(*moving, *other, rect, std::countr_zero(code));
    }
  }
}

template <class OutPoint>
bool clip_Polygon(std::span<const Point32> points, const Rect32& rect, std::vector<OutPoint>& out,
                  std::size_t maximum) {
  return PolygonClipper<OutPoint>(rect, out).clip(points, maximum);
}

template <class OutPoint>
bool clip_Polygon(std::span<const Point16> points, const Rect32& rect, std::vector<OutPoint>& out,
                  std::size_t maximum) {
  return PolygonClipper<OutPoint>(rect, out).clip(points, maximum);
}

template <class OutPoint>
bool clip_Polygon(std::span<const Point32> points, const CSysConverter& converter, const Rect32& rect,
                  std::vector<OutPoint>& out, std::size_t maximum) {
  PolygonClipper<OutPoint> clipper(rect, out);
  std::array<Point32, kBatchPoints> batch;
  std::array<Point32, 2> ends;
  std::size_t done = 0;
  for (; done < points.size() && out.size() <= maximum; done += batch.size()) {
    const auto converted = std::span(batch).first(std::min(batch.size(), points.size() - done));
    xform_SysToDeviceInt(points.subspan(done, converted.size()), converted, converter);
    if (done == 0) ends[0] = converted.front();
    ends[1] = converted.back();
    clipper.feed(std::span<const Point32>(converted), maximum);
  }
  if (points.empty()) return true;

  // A ring closes on the device when its ends meet there.
  if (done < points.size()) xform_SysToDeviceInt(points.last(1), std::span(ends).last(1), converter);
  if (ends[0] == ends[1]) clipper.close();
  return out.size() <= maximum;
}

template bool clip_Polygon(std::span<const Point32>, const Rect32&, std::vector<Point32>&, std::size_t);
template bool clip_Polygon(std::span<const Point32>, const Rect32&, std::vector<Point16>&, std::size_t);
template bool clip_Polygon(std::span<const Point16>, const Rect32&, std::vector<Point32>&, std::size_t);
template bool clip_Polygon(std::span<const Point16>, const Rect32&, std::vector<Point16>&, std::size_t);
template bool clip_Polygon(std::span<const Point32>, const CSysConverter&, const Rect32&, std::vector<Point16>&,
                           std::size_t);

}  // namespace zeph
