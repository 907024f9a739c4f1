/*
 * Builds coordinate systems from a plain list of parameters, and supplies what their results can
 * be checked against. A ProjOperation wraps one PROJ definition and hides its radians behind
 * degrees. The grid functions compose datum shift files in memory, and writeEmptyGrids stores one
 * such text under every area's name.
 */
#include "support/coord_systems.h"

#include <proj.h>

#include <stdexcept>

#include "csys/angles.h"
#include "platform/byte_io.h"

namespace zeph::test {

CSysParamBlock earthParams(const std::vector<double>& values, int datum, DistanceUnit units) {
  CSysParamBlock params{};
  params.surface.datum = datum_Get(datum);
  params.units = static_cast<std::uint16_t>(units);
  // Parameters that the list leaves out stay zero. The list must fit the block's array.
  std::copy(values.begin(), values.end(), params.values);
  return params;
}

CoordSys earthSystem(int projection, const std::vector<double>& values, int datum, DistanceUnit units) {
  return csys_InitFromParams(
      {.projection = static_cast<std::uint16_t>(projection), .params = earthParams(values, datum, units)});
}

ProjOperation::ProjOperation(const std::string& definition)
    : operation_(proj_create(nullptr, definition.c_str()), proj_destroy) {
  if (!operation_) throw std::runtime_error("PROJ rejects " + definition);
  // Angular output comes in radians, whereas projected coordinates would be spoilt by the
  // conversion in forward.
  angularOutput_ = proj_angular_output(operation_.get(), PJ_FWD) != 0;
}

PointD ProjOperation::forward(PointD lonLat) const {
  const PJ_XY result =
      proj_trans(operation_.get(), PJ_FWD, {{lonLat.x * kRadiansPerDegree, lonLat.y * kRadiansPerDegree, 0, 0}}).xy;
  return angularOutput_ ? csys_RadToDeg({result.x, result.y}) : PointD{result.x, result.y};
}

std::string gridFile(PointD southWest, int columns, int rows, double (*shift)(PointD)) {
  Bytes bytes;
  auto out = ByteWriter::appendingTo(bytes);
  out.text("synthetic", 64);
  for (const int count : {columns, rows, 1}) out.i32(count);
  for (const double value : {southWest.x, 1.0, southWest.y, 1.0, 0.0}) out.f32(static_cast<float>(value));
  // The header takes one record, as long as a row of nodes with its leading number. Its fields
  // fill 64 + 12 + 20 = 96 bytes, exactly the record of 23 columns, (23 + 1) * 4, so a grid needs
  // at least that many.
  out.fill((columns + 1) * sizeof(float) - out.position());
  for (int row = 0; row < rows; ++row) {
    out.i32(row + 1);
    for (int column = 0; column < columns; ++column)
      out.f32(static_cast<float>(shift({southWest.x + column, southWest.y + row})));
  }
  return std::string(asText(bytes));
}

void writeEmptyGrids(const TempFolder& folder) {
  // With nodes one degree apart this spans longitudes -150 to -128 and latitudes -60 to -59.
  const std::string empty = gridFile({-150, -60}, 23, 2, [](PointD) { return 0.0; });
  for (const std::string area : {"conus", "hawaii", "prvi", "stlrnc", "stgeorge", "stpaul", "alaska"}) {
    folder.write(area + ".los", empty);
    folder.write(area + ".las", empty);
  }
}

}  // namespace zeph::test
