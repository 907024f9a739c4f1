// The resolution by which points and inches become device units, library-wide. Every export that
// works on a map makes that map's resolution current first.
#pragma once

#include "platform/device/primitives.h"

namespace zeph {

// The current resolution, 96 by 96 at first. Both values lie in 1..32767,
// so it is safe to divide by them.
DeviceResolution dev_GetResolution();

// Makes `resolution` current. Each value is kept within 1..32767.
void dev_SetResolution(DeviceResolution resolution);

}  // namespace zeph
