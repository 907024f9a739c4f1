/*
 * Fits an affine to control points by least squares: one pass finds the mean of the map points, a
 * second sums products of the offsets from it, and the sums are solved for the coefficients.
 * Because the shift is fitted and not the image position, 1 is added back in a and e.
 */
#include "geometry/affine_fit.h"

#include "csys/coord_sys.h"

namespace zeph {
namespace {

constexpr std::size_t kMinControlPoints = 3;  // to fix the six coefficients

}  // namespace

std::optional<AffinePair> geom_FitAffine(std::span<const ControlPoint> points) {
  if (points.size() < kMinControlPoints) return std::nullopt;
  const auto count = static_cast<double>(points.size());
  PointD mean{};
  for (const ControlPoint& point : points) {
    const PointD map = csys_ClampPoint(point.map);
    mean = {mean.x + map.x, mean.y + map.y};
  }
  mean = {mean.x / count, mean.y / count};

  // What is fitted is the shift from map to image, against the map point's offset from the mean.
  struct ShiftSums {
    double plain = 0;
    double timesX = 0;
    double timesY = 0;

    void add(double shift, PointD offset) {
      plain += shift;
      timesX += shift * offset.x;
      timesY += shift * offset.y;
    }
  } u, v;
  double xx = 0;
  double yy = 0;
  double xy = 0;
  for (const ControlPoint& point : points) {
    const PointD map = csys_ClampPoint(point.map);
    const PointD offset = rect_VecDiffD(map, mean);
    xx += offset.x * offset.x;
    yy += offset.y * offset.y;
    xy += offset.x * offset.y;
    u.add(point.image.x - map.x, offset);
    v.add(point.image.y - map.y, offset);
  }
  // All points share an x or a y, and the divisions below would be by zero.
  if (xx == 0 || yy == 0) return std::nullopt;
  const double xPerY = xy / yy;
  const double yPerX = xy / xx;
  const double freeX = xx - xy * xPerY;
  const double freeY = yy - xy * yPerX;
  // What is left of the spread in one axis once the other is accounted for. Offsets (-1,-1),
  // (0,0), (1,1) give xx = yy = xy = 2 and leave 0: a slanted line.
  if (freeX == 0 || freeY == 0) return std::nullopt;

  AffinePair pair{};
  Affine& m = pair.forward;
  // d and b come first, since e and a are derived from them, and c and f from all four.
  m.d = (v.timesX - v.timesY * xPerY) / freeX;
  m.b = (u.timesY - u.timesX * yPerX) / freeY;
  m.e = v.timesY / yy - (xPerY * m.d - 1);
  m.a = u.timesX / xx - (yPerX * m.b - 1);
  m.c = u.plain / count + mean.x - m.a * mean.x - m.b * mean.y;
  m.f = v.plain / count + mean.y - m.e * mean.y - m.d * mean.x;
  if (!geom_InvertAffine(pair)) return std::nullopt;
  return pair;
}

}  // namespace zeph
