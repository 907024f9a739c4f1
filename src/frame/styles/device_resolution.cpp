/*
 * Keeps one resolution in a file-wide variable, handed out by value.
 */
#include "frame/styles/device_resolution.h"

#include <algorithm>
#include <cstdint>

namespace zeph {
namespace {

DeviceResolution currentResolution;

}  // namespace

DeviceResolution dev_GetResolution() { return currentResolution; }

void dev_SetResolution(DeviceResolution resolution) {
  // Zero and negative values become 1, and 40000 becomes 32767.
  currentResolution = {std::clamp(resolution.x, 1, INT16_MAX), std::clamp(resolution.y, 1, INT16_MAX)};
}

}  // namespace zeph
