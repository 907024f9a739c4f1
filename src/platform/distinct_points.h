// Copying the points of a line or ring without the repeats that a coarse scale makes. Nearly all the work of drawing a
// detailed map passes through here, and no processor can guess whether a point repeats, so neither form branches on it.
// Where the processor has wider registers, four points go at once; the results are the same.
//
// Both write into out[0, points.size()) and return how many points they left at its start; what lies behind those is
// scratch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/device/primitives.h"
#include "zeph/types.h"

namespace zeph {

struct DistinctRun {
  std::size_t taken;  // of the points given
  std::size_t kept;   // of those, at the start of `out`
};

// Takes the points up to the first that lies outside `bounds`, which must lie within 16 bits, edges included, and keeps
// those that differ from the one before them, the first from `previous`, narrowed to 16 bits. `previous` must fit too.
DistinctRun pts_NarrowDistinctWithin(std::span<const ZephPoint32> points, const ZephRect32& bounds,
                                     ZephPoint32 previous, ZephPoint16* out);

// The first point and those that differ from the one before them, each coordinate clamped to low..high.
std::size_t pts_ClampDistinct(std::span<const DevicePoint> points, std::int32_t low, std::int32_t high,
                              DevicePoint* out);

}  // namespace zeph
