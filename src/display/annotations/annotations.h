// Annotations: the symbols and texts of a map's cosmetic layer, which the map has from its first layer on. The map's
// contexts must be set for all that takes or gives a record.
#pragma once

#include <optional>
#include <vector>

#include "display/annotations/free_ids.h"
#include "geometry/map_object.h"
#include "zeph/annotations.h"

namespace zeph {

struct Layer;
struct MapInstance;

using AnnotationRecord = ZephAnnotation;

struct AnnotationState {
  FreeIds ids{1};
  std::vector<RowId> unlisted;  // what the host's walk has yet to give, from the back
};

// The cosmetic layer, which takes on the display system for as long as it is empty. Null, with an error, when the map
// has none yet.
[[nodiscard]] Layer* annot_PrepareLayer(MapInstance& map);

// `frame`, in the layer's integer space, takes the place of the record's position, and of a text's size.
[[nodiscard]] std::optional<RowId> annot_Add(MapInstance& map, const AnnotationRecord& record, const Rect32* frame);
[[nodiscard]] bool annot_Delete(MapInstance& map, RowId id);

[[nodiscard]] std::uint32_t annot_Count(const MapInstance& map);
[[nodiscard]] std::optional<MapObject> annot_Find(const MapInstance& map, RowId id);

// A walk gives the annotations that were there at its start and still are.
void annot_BeginWalk(MapInstance& map);
[[nodiscard]] std::optional<MapObject> annot_Next(MapInstance& map);

void annot_RecordFromObject(const MapInstance& map, const MapObject& object, AnnotationRecord& record);

// Texts come before symbols. The record gets the nearest symbol even when the point misses it.
[[nodiscard]] bool annot_AtPoint(MapInstance& map, Point16 point, AnnotationRecord& record);

}  // namespace zeph
