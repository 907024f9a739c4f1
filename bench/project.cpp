// A million points through the three most used projections, against PROJ.
#include <random>

#include "csys/distance.h"
#include "csys/spaces.h"
#include "harness.h"
#include "support/coord_systems.h"

namespace zeph::bench {
namespace {

// The name picks PROJ's projection and also labels the printed line. The system and the parameters
// must describe the same projection, including the origin at -96 and 23 that is fixed in the
// string below.
void compare(const char* name, const CoordSys& csys, const std::string& parameters) {
  std::mt19937 random(1);
  // Points stay within three degrees of the central meridian, where transverse Mercator is
  // accurate.
  std::uniform_real_distribution<double> longitude(-99, -93);
  std::uniform_real_distribution<double> latitude(25, 50);
  std::vector<PointD> input(1'000'000);
  for (PointD& p : input) p = {longitude(random), latitude(random)};

  const test::ProjOperation reference(std::string("+proj=") + name + " +ellps=WGS84 +lon_0=-96 +lat_0=23 " +
                                      parameters);
  std::vector<PointD> ours;
  std::vector<PointD> theirs;
  // The points are converted in place, so without a new copy a second round would project
  // coordinates already projected.
  const double oursTime = measure([&] { xform_ForwardPoints(ours, csys); }, [&] { ours = input; });
  const double peerTime = measure(
      [&] {
        for (PointD& p : theirs) p = reference.forward(p);
      },
      [&] { theirs = input; });

  // Only the first range has an end here; the second must be at least as long, and both hold a
  // million points.
  require(std::equal(ours.begin(), ours.end(), theirs.begin(),
                     [](PointD a, PointD b) { return dist_Cartesian(a, b) < 0.003; }),
          "the projections agree");
  report(oursTime, peerTime, name);
}

const Case project("project", [] {
  compare("lcc", test::earthSystem(ZEPH_PROJ_CONFORMAL_CONIC, {-96, 23, 33, 45}), "+lat_1=33 +lat_2=45");
  compare("tmerc", test::earthSystem(ZEPH_PROJ_TRANSVERSE_MERCATOR, {-96, 23, 0.9996}), "+k=0.9996");
  compare("aea", test::earthSystem(ZEPH_PROJ_ALBERS, {-96, 23, 29.5, 45.5}), "+lat_1=29.5 +lat_2=45.5");
});

}  // namespace
}  // namespace zeph::bench
