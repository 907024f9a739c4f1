// The image of a rectangle is seldom a rectangle. These routines convert its corners and the
// points where the image can bulge beyond them, and return the bounds of the results.
#include <cmath>

#include "csys/angles.h"
#include "csys/projections/families.h"

namespace zeph {
namespace {

// How many longitude spans either side of the central meridian are sampled, where meridians bend.
constexpr int kSampledSpans = 4;
constexpr int kSwissSampledSpans = 2;

constexpr double kNorthPole = kWorld.y2;
constexpr double kSouthPole = kWorld.y1;
constexpr double kQuarterTurn = kNorthPole;

// Gathers points of one rectangle in a fixed array, converts them in place and returns their
// bounds. An object serves for one conversion, since forward() and inverse() overwrite the points.
// The coordinate system is held by reference and must outlive the object.
class Samples {
 public:
  // The corners go in first and take slots 0 to 3, so the next line added starts at kCorners,
  // which inverseAroundPole() relies on.
  Samples(const RectD& rect, const CoordSys& csys) : rect_(rect), csys_(csys) {
    for (const PointD corner : rect_CornersD(rect)) add(corner);
  }

  // There is no bounds check, so kMostSamples must cover the routine that adds the most points.
  void add(PointD p) { points_[count_++] = p; }

  // Add the two ends of a line, if it passes through the interior.
  bool addVertical(double x) {
    // The comparison is strict because a line along an edge would end in two corners that are
    // already sampled.
    if (!(rect_.x1 < x && x < rect_.x2)) return false;
    add({x, rect_.y1});
    add({x, rect_.y2});
    return true;
  }

  bool addHorizontal(double y) {
    if (!crossesHorizontal(y)) return false;
    add({rect_.x1, y});
    add({rect_.x2, y});
    return true;
  }

  bool crossesHorizontal(double y) const { return rect_.y1 < y && y < rect_.y2; }

  // The point is given in longitude and latitude but tested on the map, so this suits rectangles
  // that are in map coordinates.
  void addProjectedIfInside(PointD lonLat) {
    const PointD p = project(lonLat);
    if (rect_PointInD(p, rect_)) add(p);
  }

  // The parameter is a copy, and the routine converts it in place as a span of one point.
  PointD project(PointD lonLat) const {
    proj_Dispatch(csys_.projection).forward({&lonLat, 1}, csys_);
    return lonLat;
  }

  RectD forward() {
    proj_Dispatch(csys_.projection).forward(points(), csys_);
    return rect_BoundsD(points());
  }

  RectD inverse() {
    proj_Dispatch(csys_.projection).inverse(points(), csys_);
    return rect_BoundsD(points());
  }

  // For maps that wrap around a pole, when the first samples added were those of the central
  // vertical. If it comes out on the far side, the rectangle straddles the antimeridian.
  RectD inverseAroundPole() {
    RectD bounds = inverse();
    // Slots 4 and 5 must hold the ends of the central vertical. With a central longitude of 10, an
    // end that comes out at -170 is 180 degrees away, so the longitudes are widened to the full
    // range; the latitudes stay as sampled.
    for (const PointD end : points().subspan(kCorners, 2)) {
      if (std::abs(end.x - csys_.centralLongitude) > kQuarterTurn) {
        bounds.x1 = kLonLatLimits.x1;
        bounds.x2 = kLonLatLimits.x2;
      }
    }
    return bounds;
  }

 private:
  static constexpr std::size_t kCorners = 4;
  // Stereographic, forward: three points on each sampled meridian, and a horizontal.
  static constexpr std::size_t kMostSamples = kCorners + (2 * kSampledSpans + 1) * 3 + 2;

  std::span<PointD> points() { return {points_.data(), count_}; }

  RectD rect_;
  const CoordSys& csys_;
  std::array<PointD, kMostSamples> points_;
  std::size_t count_ = 0;
};

double meridian(const CoordSys& csys, int spans) { return csys.centralLongitude + spans * csys.longitudeSpan; }

double originLatitude(const CoordSys& csys) { return csys.params.values[1]; }

// Two opposite corners are enough only where each result coordinate depends on a single input
// coordinate, so that a rectangle stays a rectangle.
template <auto Routine>
RectD twoCorners(const RectD& rect, const CoordSys& csys) {
  std::array<PointD, 2> corners = {{{rect.x1, rect.y1}, {rect.x2, rect.y2}}};
  (proj_Dispatch(csys.projection).*Routine)(corners, csys);
  return rect_FromPointsD(corners[0], corners[1]);
}

RectD proj_RectForwardFourCorners(const RectD& rect, const CoordSys& csys) { return Samples(rect, csys).forward(); }

RectD proj_RectInverseFourCorners(const RectD& rect, const CoordSys& csys) { return Samples(rect, csys).inverse(); }

RectD proj_RectForwardPseudoCyl(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  // Parallels are longest at the equator. A sinusoidal map from 60 S to 60 N is twice as wide
  // there as at its corners.
  samples.addHorizontal(0);
  return samples.forward();
}

RectD proj_RectInversePseudoCyl(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  samples.addHorizontal(csys.spanY);
  return samples.inverse();
}

RectD proj_RectForwardTransverse(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  // North of the equator a parallel dips lowest at the central meridian, so the bottom edge can
  // reach below both corners. The equator is added because x is widest there.
  samples.addVertical(csys.centralLongitude);
  samples.addHorizontal(0);
  return samples.forward();
}

RectD proj_RectInverseTransverse(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  // The same curvature in reverse: the top edge of a northern rectangle reaches its highest
  // latitude where it meets the central vertical.
  samples.addVertical(csys.centralX);
  samples.addHorizontal(csys.spanY);
  return samples.inverse();
}

RectD proj_RectForwardComplexSeries(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  samples.addVertical(csys.centralLongitude);
  return samples.forward();
}

RectD proj_RectInverseComplexSeries(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  samples.addVertical(csys.centralX);
  return samples.inverse();
}

RectD proj_RectForwardConic(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  // Parallels become arcs whose extremes can fall between the corners. Of the nine candidate
  // meridians, those outside the rectangle add nothing.
  for (int i = -kSampledSpans; i <= kSampledSpans; ++i) samples.addVertical(meridian(csys, i));
  return samples.forward();
}

RectD proj_RectInverseConic(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  // This must be the first line added, because inverseAroundPole() reads its ends by position.
  const bool central = samples.addVertical(csys.centralX);
  // addHorizontal() stands first in the condition so that it runs whether or not the central
  // vertical crosses. The apex is added only when both lines do, which means it lies inside.
  if (samples.addHorizontal(csys.spanY) && central) samples.add({csys.centralX, csys.spanY});  // the apex
  // Without the central vertical, the slots that inverseAroundPole() reads would hold another line
  // or nothing.
  return central ? samples.inverseAroundPole() : samples.inverse();
}

// The parallel of the antipode is the one that maps to a straight line.
RectD proj_RectForwardStereographic(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  const double straight = -originLatitude(csys);
  for (int i = -kSampledSpans; i <= kSampledSpans; ++i) {
    const double longitude = meridian(csys, i);
    // For an origin at 40 N the straight parallel is 40 S. On a meridian a quarter turn from the
    // central one, x peaks where it crosses that parallel, so the ends of the meridian alone would
    // miss the maximum.
    if (samples.addVertical(longitude) && samples.crossesHorizontal(straight)) samples.add({longitude, straight});
  }
  samples.addHorizontal(straight);
  return samples.forward();
}

RectD proj_RectInverseStereographic(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  const bool central = samples.addVertical(csys.centralX);
  samples.addHorizontal(csys.spanY);
  // The parallel is straight and horizontal on the map, so projecting one of its points gives the
  // y of the whole line.
  samples.addHorizontal(samples.project({csys.centralLongitude, -originLatitude(csys)}).y);
  // A pole is a single point on this map, so the longitude is arbitrary. If it lies inside the
  // rectangle, its latitude must be in the bounds though no edge reaches it.
  samples.addProjectedIfInside({0, kNorthPole});
  samples.addProjectedIfInside({0, kSouthPole});
  return central ? samples.inverseAroundPole() : samples.inverse();
}

RectD proj_RectForwardSwiss(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  for (int i = -kSwissSampledSpans; i <= kSwissSampledSpans; ++i) samples.addVertical(meridian(csys, i));
  // An origin at 47 N or 47 S gives 43, and both signs of it are sampled.
  const double obliquePole = kQuarterTurn - std::abs(originLatitude(csys));
  samples.addHorizontal(obliquePole);
  samples.addHorizontal(-obliquePole);
  return samples.forward();
}

RectD proj_RectInverseSwiss(const RectD& rect, const CoordSys& csys) {
  Samples samples(rect, csys);
  samples.addVertical(csys.centralX);
  // Each pole is tried one longitude span either side of the central meridian, so up to four
  // points are added.
  for (const double pole : {kNorthPole, kSouthPole}) {
    samples.addProjectedIfInside({meridian(csys, -1), pole});
    samples.addProjectedIfInside({meridian(csys, 1), pole});
  }
  return samples.inverse();
}

}  // namespace

// In each pair the forward routine comes first. constinit rules out initialization at run time, so
// other constants can refer to these whatever the order of the source files.
constinit const RectRoutines kCornerRects = {twoCorners<&Projection::forward>, twoCorners<&Projection::inverse>};
constinit const RectRoutines kFourCornerRects = {proj_RectForwardFourCorners, proj_RectInverseFourCorners};
constinit const RectRoutines kPseudoCylRects = {proj_RectForwardPseudoCyl, proj_RectInversePseudoCyl};
constinit const RectRoutines kTransverseRects = {proj_RectForwardTransverse, proj_RectInverseTransverse};
constinit const RectRoutines kComplexSeriesRects = {proj_RectForwardComplexSeries, proj_RectInverseComplexSeries};
constinit const RectRoutines kConicRects = {proj_RectForwardConic, proj_RectInverseConic};
constinit const RectRoutines kStereographicRects = {proj_RectForwardStereographic, proj_RectInverseStereographic};
constinit const RectRoutines kSwissRects = {proj_RectForwardSwiss, proj_RectInverseSwiss};

}  // namespace zeph
