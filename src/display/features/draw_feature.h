// Placing and drawing a feature that is in no table.
#pragma once

#include "display/drawing/text_objects.h"
#include "display/features/feature_record.h"

namespace zeph {

// The text object of a record, in the given system, laid out anew with the record's font and pen.
[[nodiscard]] MapObject api_PlaceText(MapInstance& map, const FeatureRecord& record, const MapObject& text,
                                      const CoordSys& system, const TextPlacement& placement);

// The record's coordinates are those of the window. The map keeps its own contexts and resolution.
void api_DrawFeature(MapInstance& map, ZephContext output, ZephContext attribute, FeatureRecord& record);

}  // namespace zeph
