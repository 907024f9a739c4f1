// The canonical form of polylines and regions.
#pragma once

#include "geometry/map_object.h"

namespace zeph {

enum class LabelPointRule { KeepIfInside, Recompute };

// Rebuilds the bounds, sorts the sections largest first, puts each hole behind its ring (an island in a hole is an
// outer ring of its own) and sets the label point, which for a polyline is always recomputed. Other kinds are left
// alone. Returns whether the order of the sections changed.
bool obj_NormalizeRings(MapObject& object, LabelPointRule rule = LabelPointRule::Recompute);

// True for every kind but a region that does not hold the point.
[[nodiscard]] bool obj_LabelInside(const MapObject& object, Point32 point);

// Fails for other kinds than polylines and regions and, with `mustBeInside`, unless obj_LabelInside.
bool obj_SetLabelPoint(MapObject& object, Point32 point, bool mustBeInside);

}  // namespace zeph
