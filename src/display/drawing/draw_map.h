// Drawing the layers of a map on its current contexts. Rectangles are in window coordinates.
#pragma once

#include <optional>

#include "display/map/map_instance.h"

namespace zeph {

// A host's rectangle as the one to draw; the window for null.
[[nodiscard]] Rect16 map_DrawRect(const MapInstance& map, const Rect32* rect);

// From the bottom layer to the top, then the annotations, then the labels. `last` is false when more parts of the
// picture follow.
void map_DrawMap(MapInstance& map, const Rect16& rect, bool last);

// One layer of the list and its labels, which begin a pass of their own or else join those that are there.
void map_DrawLayer(MapInstance& map, Layer& layer, const Rect16& rect, bool ownLabelPass);

// Only the objects of one layer, which may be the cosmetic one, in their own styles even if it is hidden. It sets no
// clip.
void map_DrawLayerNow(MapInstance& map, Layer& layer, const std::optional<Rect32>& rect);

}  // namespace zeph
