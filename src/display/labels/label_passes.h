// Labelling a map as it is drawn. Within a pass each layer collects the rows that it draws; then the custom labels are
// placed, and the automatic ones around them. docs/labels.md has the rules.
#pragma once

#include <span>

#include "csys/rect.h"

namespace zeph {

class MapObject;
struct Layer;
struct MapInstance;

// `fromBottom` says that the drawing starts with the bottom layer.
void lbl_BeginLabelPass(MapInstance& map, const Rect16& drawRect, bool fromBottom);

// Goes on with the pass that an earlier drawing left open, or else begins one that keeps the labels if it can.
void lbl_JoinLabelPass(MapInstance& map, const Rect16& drawRect);

void lbl_EndLabelPass(MapInstance& map);

// Before each layer's objects, whether it is shown or not.
void lbl_LayerBegin(Layer& layer);

// For every object drawn, which is of the table that the layer has at the time.
void lbl_LayerCandidate(Layer& layer, const MapObject& object);

// Places and draws the labels of the layers, which come from the bottom up. False when the host cancelled, or a table
// could not be locked.
[[nodiscard]] bool lbl_LabelLayers(std::span<Layer* const> layers);

}  // namespace zeph
