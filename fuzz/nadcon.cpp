// The input is both grid files of the first area.
#include "csys/nadcon.h"

#include <cmath>

#include "support/coord_systems.h"
#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const test::TempFolder folder;
  // Comes first, so that the two files written next replace the empty ones of that area.
  test::writeEmptyGrids(folder);
  folder.write("conus.los", asText(input));
  folder.write("conus.las", asText(input));
  if (!nadcon_Init(folder.path())) return;

  for (const PointD p : {PointD{-119.5, 30.5}, {-100, 31.9}, {-1e-9, 1e-9}, {-140, -59.5}, {250, 31}}) {
    for (const auto& moved : {nadcon_Forward(p), nadcon_Inverse(p)}) {
      // A point without a shift passes. The sum is finite only if both coordinates are, since
      // opposite infinities add up to NaN.
      fuzzRequire(!moved || std::isfinite(moved->x + moved->y), "a shift is finite");
    }
  }
  nadcon_Free();
}

}  // namespace zeph
