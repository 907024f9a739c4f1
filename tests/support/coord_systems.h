// Coordinate systems in a line, PROJ as their reference, and synthetic datum grids.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "csys/coord_sys.h"
#include "support/temp_folder.h"

struct PJconsts;

namespace zeph::test {

CSysParamBlock earthParams(const std::vector<double>& values, int datum = ZEPH_DATUM_DEFAULT,
                           DistanceUnit units = DistanceUnit::Metre);

// With the projection's default bounds.
CoordSys earthSystem(int projection, const std::vector<double>& values, int datum = ZEPH_DATUM_DEFAULT,
                     DistanceUnit units = DistanceUnit::Metre);

// An operation of PROJ, whose angles are given and returned in degrees. Throws when PROJ rejects the definition.
class ProjOperation {
 public:
  explicit ProjOperation(const std::string& definition);

  PointD forward(PointD lonLat) const;

 private:
  std::shared_ptr<PJconsts> operation_;
  bool angularOutput_;
};

// A NADCON file of whole-degree cells from a south-west corner, holding `shift` of each node's position.
std::string gridFile(PointD southWest, int columns, int rows, double (*shift)(PointD));

// Writes all fourteen files, with no shift, for areas far out in the southern ocean.
void writeEmptyGrids(const TempFolder& folder);

}  // namespace zeph::test
