// The geometry of arcs.
#pragma once

#include <numbers>
#include <utility>

#include "geometry/shapes.h"

namespace zeph {

struct CSysConverter;

[[nodiscard]] constexpr double geom_TenthsToRadians(int tenths) { return tenths * std::numbers::pi / kHalfTurn; }

// The same direction within 0..3599.
[[nodiscard]] constexpr int geom_ReduceAngle(int tenths) { return (tenths % kFullTurn + kFullTurn) % kFullTurn; }

// From start to end, 0..3600; equal angles give 0.
[[nodiscard]] int geom_ArcSweep(ArcAngles angles);

[[nodiscard]] Segment32 geom_ArcEndPoints(const ArcShape& arc);

// Equal angles count as the full turn.
[[nodiscard]] Rect32 geom_ArcBounds(const ArcShape& arc);

// The angles of the mirrored arc, with 0 <= start < 3600 and start < end <= start + 3600.
[[nodiscard]] ArcAngles geom_MirrorArcAngles(ArcAngles angles, bool flipX, bool flipY);

// On the device, where y grows downward.

// Whether the converter reverses the direction of arcs.
[[nodiscard]] bool geom_ArcMirrored(const Rect32& frame, const CSysConverter& converter);

// The ends in counter-clockwise order as seen on the device.
[[nodiscard]] std::pair<Point16, Point16> geom_ArcEndPointsDevice(const ArcShape& arc, const CSysConverter& converter);

// The angles as seen on the device: in the form of geom_MirrorArcAngles, or both reduced below 3600.
[[nodiscard]] ArcAngles geom_ArcAnglesMirrorDevice(const ArcShape& arc, const CSysConverter& converter);
[[nodiscard]] ArcAngles geom_ArcAnglesDevice(const ArcShape& arc, const CSysConverter& converter);

}  // namespace zeph
