// The NADCON grids, which shift between the North American datums of 1927 and 1983 more exactly
// than a formula can. See docs/formats/nadcon.md.
#pragma once

#include <optional>
#include <string_view>

#include "csys/rect.h"

namespace zeph {

// Loads the grids that lie beside the library, or in `folder` when one is given, in place of any
// loaded before. Fails, leaving none loaded, unless all fourteen files are there and sound.
[[nodiscard]] bool nadcon_Init(std::string_view folder = {});

void nadcon_Free();

[[nodiscard]] bool nadcon_IsLoaded();

// NAD 27 to NAD 83 and back, in degrees. Nothing when no loaded grid gives a shift for the point.
[[nodiscard]] std::optional<PointD> nadcon_Forward(PointD nad27);
[[nodiscard]] std::optional<PointD> nadcon_Inverse(PointD nad83);

}  // namespace zeph
