#pragma once

#include "display/map/layer.h"

namespace zeph {

// Draws what a layer has within a rectangle of the window, if it is shown. False when the drawing must stop: the host
// cancelled, or the rows that a theme needs could not be read. Objects that cannot be read only end this layer.
[[nodiscard]] bool layer_Draw(Layer& layer, const Rect16& rect);

}  // namespace zeph
