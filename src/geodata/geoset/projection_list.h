// A coordinate system as a geoset holds it: the numbers of a CoordSys clause, separated by commas.
#pragma once

#include <string>
#include <string_view>

#include "csys/coord_sys.h"

namespace zeph {

// Sets the projection number and the parameters, and leaves the bounds alone.
[[nodiscard]] bool geoset_ParseProjection(std::string_view list, CSysParms& system);

// The projection number must be valid.
std::string geoset_FormatProjection(const CSysParms& system);

}  // namespace zeph
