// Between map objects and the paths that the overlay algorithms work on.
#pragma once

#include <optional>
#include <vector>

#include "geometry/map_object.h"
#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

// The outline of an object, which must outlive it.
class Outline {
 public:
  explicit Outline(const MapObject& object);
  Outline(const Outline&) = delete;
  Outline& operator=(const Outline&) = delete;

  Lines lines() const { return lines_; }

 private:
  Path computed_;  // For the kinds that store no points.
  std::vector<std::span<const Point32>> lines_;
};

// A tidied polyline or region with the style of `source`. Fails when there are no `paths` because tracing failed, or
// more than an object holds.
std::optional<MapObject> objectFrom(const std::optional<std::vector<Path>>& paths, ObjType kind,
                                    const MapObject& source);

}  // namespace zeph::overlay
