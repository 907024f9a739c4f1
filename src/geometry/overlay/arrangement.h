// The division of the plane by the boundaries of two operands, with how often each winds around every face.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "geometry/overlay/snap_rounding.h"

namespace zeph::overlay {

// Counter-clockwise turns of the first and the second operand.
struct Winding {
  std::int32_t first = 0;
  std::int32_t second = 0;

  Winding operator+(Winding other) const { return {first + other.first, second + other.second}; }
};

// Whether a face belongs to a result.
using FaceRule = bool (*)(Winding);

// The segments of two operands, all of the first before any of the second.
struct Operands {
  std::vector<Segment32> segments;
  std::size_t firstCount = 0;

  // Repeated points are passed over.
  void addPath(std::span<const Point32> points, bool closed);
  void addRings(Lines rings) {
    for (const auto ring : rings) addPath(ring, true);
  }
  void beginSecond() { firstCount = segments.size(); }
};

class Arrangement {
 public:
  // An open first operand is only cut where it meets the second: it bounds no face.
  enum class First { Closed, Open };

  explicit Arrangement(const Operands& operands, First first = First::Closed);

  // From the operands' segments as snapRound cut them, of which the first `firstCount` are the first operand's.
  Arrangement(std::vector<Fragment> fragments, std::size_t firstCount, First first = First::Closed);

  // The pieces of the operands' segments, in their order.
  std::span<const Fragment> fragments() const { return fragments_; }

  // Whether a face on either side of a fragment follows the rule.
  bool borders(const Fragment& fragment, FaceRule rule) const;

  // The boundary of the faces that follow the rule: simple rings with those faces on their left, which touch each other
  // at vertices at most. Nothing when a ring does not close.
  std::optional<std::vector<Path>> rings(FaceRule rule) const;

 private:
  using Index = std::uint32_t;

  // Runs from its lower end in the order of PointKey, so "above" is its left.
  struct Edge {
    Point32 low, high;
    Winding change;  // From the face below to the face above.
    Winding below;
  };

  // The edges that start at a vertex follow each other in `edges_` from the bottom up, and those that end there in
  // `arrivals_`. The next vertex tells where each run ends.
  struct Vertex {
    Index firstEdge;
    Index firstArrival;
  };

  struct Meetings;
  class Tracer;

  static constexpr Index kNone = std::numeric_limits<Index>::max();

  Meetings collectEdges(std::size_t firstCount, First first);
  static void orderFan(std::vector<Edge>& edges, std::vector<Index>& highs, Index begin);
  void sweep(const Meetings& meetings);

  std::vector<Fragment> fragments_;
  std::vector<Edge> edges_;
  std::vector<Index> arrivals_;
  std::vector<Vertex> vertices_;
};

}  // namespace zeph::overlay
