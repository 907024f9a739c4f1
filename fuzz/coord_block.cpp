// A host's coordinate block: a byte that counts the sections, then the block. Whatever passes the validator must be
// safe to tidy, relate, measure and clip.
#include "geometry/coord_block.h"

#include "geometry/clip.h"
#include "geometry/measures/distance.h"
#include "geometry/relations/relations.h"
#include "geometry/tidy.h"
#include "geometry/walk.h"
#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  // Without a first byte there is no section count to read. That byte allows counts from 0 to 255,
  // whether or not the block can hold so many.
  if (input.empty()) return;
  const auto coords = obj_DecodeCoordBlock(input.subspan(1), input[0]);
  if (!coords) return;

  constexpr Rect32 kWindow{-100, -100, 300, 200};
  const MapObject ellipse = obj_NewFramed(ObjType::Ellipse, kWindow);
  for (const ObjType kind : {ObjType::Polyline, ObjType::Region}) {
    MapObject object(kind);
    // Each kind gets its own copy, because tidying changes the object and the region must start
    // from the block as decoded.
    object.coords = *coords;
    object.poly().smooth = kind == ObjType::Polyline;
    obj_NormalizeRings(object);
    fuzzRequire(obj_IsValidCoordBlock(object.coords), "tidying keeps the block valid");

    // The list holds a copy of the tidied object, so it is also related to itself.
    for (const MapObject& other : {object, ellipse}) {
      const bool meets = spat_ObjectsIntersect(object, other);
      fuzzRequire(meets == spat_ObjectsIntersect(other, object), "intersecting is mutual");
      // Fails only when an object lies within another without meeting it.
      fuzzRequire(meets || !spat_ObjectWithin(object, other), "what lies within intersects");
    }
    fuzzRequire(geom_PointObjectDistance(object, {7, 9}).distance >= 0, "distances do not wrap");

    // One buffer serves all paths, and each check looks at it straight after its own clip.
    std::vector<Point32> clipped;
    obj_ForEachPath(object, [&](std::span<const Point32> path) {
      clip_Polygon(path, kWindow, clipped);
      fuzzRequire(rect_Inside32(rect_Bounds32(clipped), kWindow), "clipped points lie in the window");
    });
  }
}

}  // namespace zeph
