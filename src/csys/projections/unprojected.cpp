// The two systems that need no formula: longitude/latitude and the plane.
#include "csys/projections/formulas.h"

namespace zeph {
namespace {

// The one constant is the width of a degree at the reference latitude, for csys_DeviceAspect.
void proj_LonLatSetup(CoordSys& csys) {
  constexpr double kMaxReferenceLatitude = 80;
  const double latitude = clampNumber(csys.params.values[0], -kMaxReferenceLatitude, kMaxReferenceLatitude);
  csys.constants[0] = std::cos(latitude * kRadiansPerDegree);
}

double proj_LonLatScale(const CoordSys&, PointD lonLat) {
  return quotientOrFar(1, cosLatitude(csys_DegToRad(lonLat).y));
}

void proj_LonLatClamp(std::span<PointD> points, const CoordSys&) { clampPoints(points, kLonLatLimits); }

void proj_PlaneSetup(CoordSys&) {}

double proj_PlaneScale(const CoordSys&, PointD) { return 1; }

// A plane joins the chain with the degree as a plain unit of length, x to the right and y upwards.
void convertPlane(std::span<PointD> points, const CoordSys& csys, DistanceUnit from, DistanceUnit to) {
  const PointD signs = csys_AxisSigns(csys_GetPlaneAxisCode(csys));
  for (PointD& p : points) p = unit_ConvertPair(to, {signs.x * p.x, signs.y * p.y}, from);
}

void proj_PlaneForward(std::span<PointD> points, const CoordSys& csys) {
  convertPlane(points, csys, DistanceUnit::Degree, csys_GetBaseUnits(csys));
}

void proj_PlaneInverse(std::span<PointD> points, const CoordSys& csys) {
  convertPlane(points, csys, csys_GetBaseUnits(csys), DistanceUnit::Degree);
}

}  // namespace

constinit const Projection kLonLat = {
    0, proj_LonLatSetup, proj_LonLatScale, proj_LonLatClamp, proj_LonLatClamp, kCornerRects};
constinit const Projection kPlane = {
    0, proj_PlaneSetup, proj_PlaneScale, proj_PlaneForward, proj_PlaneInverse, kCornerRects};

}  // namespace zeph
