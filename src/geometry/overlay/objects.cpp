/*
 * Turns map objects into lines of points for the overlay algorithms, and paths back into a styled
 * map object.
 */
#include "geometry/overlay/objects.h"

#include "frame/errors.h"
#include "geometry/outline.h"
#include "geometry/sections.h"
#include "geometry/tidy.h"
#include "messages/geometry.h"
#include "messages/overlay.h"

namespace zeph::overlay {

Outline::Outline(const MapObject& object) {
  if (obj_IsPoly(object)) {
    for (const ObjectSection& section : object.coords.sections) lines_.push_back(object.coords.pointsOf(section));
    return;
  }
  computed_ = obj_OutlinePoints(object);
  // The last point of an ellipse is computed, and may miss the first by a unit.
  if (obj_IsClosedType(object) && !computed_.empty()) computed_.back() = computed_.front();
  // This view refers to computed_ in the same Outline, so a copy would still point into the
  // original.
  lines_.emplace_back(computed_);
}

std::optional<MapObject> objectFrom(const std::optional<std::vector<Path>>& paths, ObjType kind,
                                    const MapObject& source) {
  // An empty list is no failure; it gives an object without sections.
  if (!paths) return fail(msg::OverlayFailed);
  MapObject object(kind);
  for (const Path& path : *paths) {
    // Checked before adding, so exactly kMaxSections paths still fit.
    if (object.coords.sections.size() >= kMaxSections) return fail(msg::RegionTooLarge);
    if (!obj_AddSection(object, path)) return std::nullopt;  // obj_AddSection has said why
  }
  if (!obj_CopyStyle(object, source)) obj_SetDefaultStyle(object);
  obj_NormalizeRings(object);
  return object;
}

}  // namespace zeph::overlay
