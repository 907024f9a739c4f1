#include "geometry/overlay/buffer.h"

#include <algorithm>
#include <cmath>

#include "frame/errors.h"
#include "geometry/clip.h"
#include "geometry/measures/measures.h"
#include "geometry/outline.h"
#include "geometry/overlay/arrangement.h"
#include "geometry/overlay/band.h"
#include "geometry/overlay/objects.h"
#include "geometry/overlay/overlay.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/segment_index.h"
#include "geometry/relations/segments.h"
#include "geometry/sections.h"
#include "geometry/tidy.h"
#include "geometry/walk.h"
#include "messages/runtime.h"

namespace zeph {
namespace {

using namespace overlay;

using Result = std::optional<MapObject>;

bool isDot(const SweptEllipse& ellipse) { return ellipse.dx == 0 && ellipse.dy == 0; }

Result regionOf(const std::optional<std::vector<Path>>& rings, const MapObject& source) {
  return objectFrom(rings, ObjType::Region, source);
}

// A region without sections: the buffer of nothing, or what an inward buffer leaves of a narrow shape.
Result emptyRegion(const MapObject& source) { return regionOf(std::vector<Path>{}, source); }

Result bufferArc(const MapObject& arc, const SweptEllipse& ellipse) {
  const Path points = obj_CurvePoints(arc, std::max(ellipse.pointsPerTurn, 2));
  const std::span<const Point32> line = points;
  if (points.empty() || !isDot(ellipse)) return regionOf(bandAround({&line, 1}, ellipse), arc);

  Path outAndBack = points;
  outAndBack.insert(outAndBack.end(), points.rbegin() + 1, points.rend());
  return regionOf(std::vector<Path>{outAndBack}, arc);
}

// How many pairs of a segment of the path and one of the ring meet. The path is taken a run of segments at a time,
// most of which lie far from the ring.
std::size_t meetingsWithRing(std::span<const Point32> path, const SegmentIndex& ring) {
  constexpr std::size_t kRun = 8;
  std::vector<std::pair<Point32, Point32>> near;
  std::size_t meetings = 0;
  for (std::size_t first = 0; first + 1 < path.size(); first += kRun) {
    const auto run = path.subspan(first, std::min(kRun + 1, path.size() - first));
    near.clear();
    ring.forEachNear(rect_Bounds32(run), [&](Point32 c, Point32 d) { near.emplace_back(c, d); });
    if (near.empty()) continue;
    obj_ForEachSectionSegment(run, [&](Point32 a, Point32 b) {
      meetings += std::count_if(near.begin(), near.end(),
                                [&](const auto& s) { return spat_SegmentsMeet(a, b, s.first, s.second); });
    });
  }
  return meetings;
}

// How many times finer than the units a grid over the bounds can be, up to kFinest, with its points no further apart
// than kSpan, so that their cross products stay exact in a double.
std::int64_t finerScale(const Rect32& bounds) {
  constexpr std::int64_t kFinest = 1024;
  constexpr std::int64_t kSpan = std::int64_t{1} << 26;
  const std::int64_t extent =
      std::max<std::int64_t>({std::int64_t{bounds.x2} - bounds.x1, std::int64_t{bounds.y2} - bounds.y1, 1});
  return std::clamp<std::int64_t>(kSpan / extent, 1, kFinest);
}

// Twice the area of the faces of two sets of rings that follow the rule; nothing when tracing fails. The faces are
// found on a finer grid, so that rounding their crossings to it moves their outlines by a small fraction of a unit.
std::optional<double> twiceAreaWhere(Lines a, Lines b, FaceRule rule) {
  std::optional<Rect32> bounds;
  for (const Lines rings : {a, b}) {
    for (const auto ring : rings) {
      bounds = bounds ? rect_Union32(*bounds, rect_Bounds32(ring)) : rect_Bounds32(ring);
    }
  }
  if (!bounds) return 0;
  const std::int64_t scale = finerScale(*bounds);
  const auto finer = [&](std::span<const Point32> ring) {
    Path points;
    points.reserve(ring.size());
    for (const Point32 p : ring) {
      points.push_back({static_cast<std::int32_t>((std::int64_t{p.x} - bounds->x1) * scale),
                        static_cast<std::int32_t>((std::int64_t{p.y} - bounds->y1) * scale)});
    }
    return points;
  };
  Operands operands;
  for (const auto ring : a) operands.addPath(finer(ring), true);
  operands.beginSecond();
  for (const auto ring : b) operands.addPath(finer(ring), true);
  const auto faces = Arrangement(operands).rings(rule);
  if (!faces) return std::nullopt;
  double twice = 0;
  // The faces lie on the left, inside outer rings.
  for (const Path& ring : *faces) twice += obj_StoredDoubledArea(ring);
  return twice / static_cast<double>(scale * scale);
}

// Twice the area that both rings surround; nothing when tracing fails.
std::optional<double> twiceCommonArea(std::span<const Point32> a, std::span<const Point32> b) {
  return twiceAreaWhere({&a, 1}, {&b, 1}, [](Winding w) { return w.first % 2 != 0 && w.second % 2 != 0; });
}

// Where the rings of a ring's band lie. A ring that does not meet the source ring lies wholly on one side of it, and
// its first point tells which. One that meets it was rounded across it, perhaps at that very point: a hole then goes
// with the side that holds most of it, where it lay before rounding, and the outer ring lies outside.
struct BandSides {
  std::vector<bool> inside;     // by section
  double twiceLeftOut = 0;      // twice the area of the source outside the outward buffer that the sides make
  double twiceStickingOut = 0;  // and of the inward buffer outside the source
  std::size_t meetings = 0;     // of the band's segments with the source's
};

// The band's first section is its only outer ring; `closed` is the source ring with its closing point.
BandSides sidesOf(const CoordBlock& band, std::span<const Point32> ring, std::span<const Point32> closed) {
  const SegmentIndex ringIndex(closed);
  const auto pointsOf = [&](std::size_t section) { return band.pointsOf(band.sections[section]); };
  BandSides sides{.inside = std::vector<bool>(band.sections.size())};
  sides.meetings = meetingsWithRing(pointsOf(0), ringIndex);
  const bool outerMeets = sides.meetings > 0;
  if (outerMeets) {
    const double twiceSource = std::abs(obj_StoredDoubledArea(closed));
    sides.twiceLeftOut = twiceSource - twiceCommonArea(pointsOf(0), closed).value_or(twiceSource);
  }
  sides.inside[0] = !outerMeets && spat_PointInPolygonInt(pointsOf(0).front(), ring);

  // The source clipped a little beyond a hole's bounds, which is all that the hole's share of it needs; the margin
  // keeps the runs that the clip puts along the bounds off the hole.
  constexpr std::int32_t kMargin = 2;
  Path nearby;
  for (std::size_t hole = 1; hole < band.sections.size(); ++hole) {
    const auto points = pointsOf(hole);
    sides.inside[hole] = spat_PointInPolygonInt(points.front(), ring);
    const std::size_t meetings = meetingsWithRing(points, ringIndex);
    if (meetings == 0) continue;
    sides.meetings += meetings;
    if (!clip_Polygon(closed, rect_Inflate32(band.sections[hole].mbr, kMargin, kMargin), nearby)) continue;
    const auto common = twiceCommonArea(points, nearby);
    if (!common) continue;
    const double whole = std::abs(obj_StoredDoubledArea(points));
    sides.inside[hole] = 2 * *common > whole;
    if (sides.inside[hole]) {
      sides.twiceStickingOut += whole - *common;
    } else {
      sides.twiceLeftOut += *common;
    }
  }
  return sides;
}

// Twice the area of the ring outside the region, or of the region outside the ring; nothing when tracing fails.
std::optional<double> twiceOutside(std::span<const Point32> ring, const MapObject& region, BufferWay way) {
  const Outline outline(region);
  const Lines rings{&ring, 1};
  const FaceRule firstOnly = [](Winding w) { return w.first % 2 != 0 && w.second % 2 == 0; };
  return way == BufferWay::Outward ? twiceAreaWhere(rings, outline.lines(), firstOnly)
                                   : twiceAreaWhere(outline.lines(), rings, firstOnly);
}

// The band along a ring has the ring's inside and its outside beyond the band as holes. An outward buffer fills those
// inside; an inward one keeps only those, and none when the band fills the ring. Where rounding leaves the band no
// width, it may fall apart, or leave more of the ring outside the outward buffer, or of the inward buffer outside the
// ring, than rounding the crossings would: the inside is then united with the band or cut from it, as with an ellipse
// that has no width at all, unless the rounding of that overlay leaves even more astray.
Result bufferRing(std::span<const Point32> ring, const SweptEllipse& ellipse, BufferWay way, const MapObject& source) {
  if (isDot(ellipse)) return regionOf(std::vector<Path>{Path(ring.begin(), ring.end())}, source);
  Path closed(ring.begin(), ring.end());
  if (!closed.empty() && closed.front() != closed.back()) closed.push_back(closed.front());
  const std::span<const Point32> line = closed;
  Result band = regionOf(bandAround({&line, 1}, ellipse), source);
  if (!band) return std::nullopt;

  const bool outward = way == BufferWay::Outward;
  const auto fillOrCut = [&]() -> Result {
    const Result inside = regionOf(std::vector<Path>{closed}, source);
    return inside ? (outward ? ovl_Union(*band, *inside) : ovl_Erase(*inside, *band)) : std::nullopt;
  };
  if (ellipse.dx == 0 || ellipse.dy == 0) return fillOrCut();
  const CoordBlock& coords = band->coords;
  if (coords.sections.empty()) return outward ? band : emptyRegion(source);
  if (coords.sections.size() > 1 + coords.holesOf(0).size()) return fillOrCut();

  const BandSides sides = sidesOf(coords, ring, closed);
  // Rounding may leave half a unit astray at each meeting, and the measures a strip as wide as their grid's rounding.
  const double twiceAstray = outward ? sides.twiceLeftOut : sides.twiceStickingOut;
  const auto measureScale = static_cast<double>(finerScale(rect_Union32(band->mbr, rect_Bounds32(closed))));
  if (twiceAstray > static_cast<double>(sides.meetings) + obj_StoredLength(closed) / measureScale) {
    Result filled = fillOrCut();
    if (!filled) return std::nullopt;
    if (twiceOutside(closed, *filled, way).value_or(twiceAstray) < twiceAstray) return filled;
  }
  if (coords.sections.size() == 1) return outward ? band : emptyRegion(source);

  for (std::size_t hole = coords.sections.size() - 1; hole > 0; --hole) {
    if (sides.inside[hole] == outward) obj_DeleteSection(*band, hole);
  }
  if (!outward && !sides.inside[0]) obj_DeleteSection(*band, 0);
  obj_NormalizeRings(*band);
  return band;
}

// Unites the parts pairwise, round after round, so that each edge takes part in few unions.
Result uniteAll(std::vector<MapObject> parts, const MapObject& source) {
  if (parts.empty()) return emptyRegion(source);
  while (parts.size() > 1) {
    std::vector<MapObject> united;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
      Result both = ovl_Union(parts[i], parts[i + 1]);
      if (!both) return std::nullopt;
      united.push_back(std::move(*both));
    }
    if (parts.size() % 2 != 0) united.push_back(std::move(parts.back()));
    parts = std::move(united);
  }
  return std::move(parts.front());
}

// Each outer ring is buffered with its holes buffered the other way and cut out of it. A hole lies so far inside its
// ring that what is cut out of it meets no other ring's buffer.
Result bufferRegion(const MapObject& region, const SweptEllipse& ellipse, BufferWay way) {
  const BufferWay opposite = way == BufferWay::Outward ? BufferWay::Inward : BufferWay::Outward;
  const CoordBlock& coords = region.coords;
  std::vector<MapObject> parts;
  for (std::size_t outer = 0; outer < coords.sections.size();) {
    Result part = bufferRing(coords.pointsOf(coords.sections[outer]), ellipse, way, region);
    const std::size_t holes = coords.holesOf(outer).size();
    for (std::size_t hole = outer + 1; part && hole <= outer + holes; ++hole) {
      const Result cut = bufferRing(coords.pointsOf(coords.sections[hole]), ellipse, opposite, region);
      part = cut ? ovl_Erase(*part, *cut) : std::nullopt;
    }
    if (!part) return std::nullopt;
    parts.push_back(std::move(*part));
    outer += 1 + holes;
  }
  return uniteAll(std::move(parts), region);
}

// Texts and frames stand for their bounds, rounded rectangles for theirs without the rounding.
Result bufferFrame(const MapObject& object, const SweptEllipse& ellipse, BufferWay way) {
  const PointD size = rect_SizeD(rect_Rect32ToD(object.mbr));
  if (way == BufferWay::Inward && (ellipse.dx > size.x / 2 || ellipse.dy > size.y / 2)) {
    return emptyRegion(object);
  }
  const auto ring = obj_RectRing(object.mbr);
  return bufferRing(ring, ellipse, way, object);
}

Result bufferEllipse(const MapObject& object, const SweptEllipse& ellipse, BufferWay way) {
  const PointD size = rect_SizeD(rect_Rect32ToD(object.mbr));
  const double sign = way == BufferWay::Outward ? 1 : -1;
  const SweptEllipse resized{std::trunc(size.x / 2) + sign * ellipse.dx, std::trunc(size.y / 2) + sign * ellipse.dy,
                             ellipse.pointsPerTurn};
  if (resized.dx < 0 || resized.dy < 0) return emptyRegion(object);
  return regionOf(std::vector<Path>{ringAround(rect_Center32(object.mbr), resized, TurnEnd::Kept)}, object);
}

}  // namespace

std::optional<MapObject> buf_BufferObject(const MapObject& object, std::int32_t dx, std::int32_t dy, int pointsPerTurn,
                                          BufferWay way) {
  if (object.kind() < ObjType::Point || object.kind() > ObjType::Frame) return std::nullopt;
  if (pointsPerTurn <= 0) return fail(msg::InvalidArgument, "number of segments per circle");

  const SweptEllipse ellipse{std::fabs(dx), std::fabs(dy), pointsPerTurn};
  if (obj_IsPoly(object) && isDot(ellipse)) return object;
  switch (object.kind()) {
    case ObjType::Point: return regionOf(std::vector<Path>{ringAround(object.point().position, ellipse)}, object);
    case ObjType::Line:
      return regionOf(std::vector<Path>{stadiumAround(object.line().start, object.line().end, ellipse)}, object);
    case ObjType::Arc: return bufferArc(object, ellipse);
    case ObjType::Polyline: return regionOf(bandAround(Outline(object).lines(), ellipse), object);
    case ObjType::Region: return bufferRegion(object, ellipse, way);
    case ObjType::Ellipse: return bufferEllipse(object, ellipse, way);
    default: return bufferFrame(object, ellipse, way);
  }
}

}  // namespace zeph
