// What an object covers in the window beyond its coordinates. These measure with the state's fonts.
#pragma once

#include <array>

#include "csys/converter.h"
#include "display/styles/draw_state.h"
#include "geometry/map_object.h"

namespace zeph {

// How far its symbol or its pen reaches from its bounds.
[[nodiscard]] DeviceSize draw_ObjectMarkSize(DrawState& state, const MapObject& object);

// Its bounds in the window, grown by that.
[[nodiscard]] Rect32 draw_ObjectWindowRect(DrawState& state, const MapObject& object, const CSysConverter& converter);

// The corners of a text as it is displayed.
[[nodiscard]] std::array<PointD, 4> draw_DisplayedTextCorners(DrawState& state, const MapObject& text,
                                                              const CSysConverter& converter);

}  // namespace zeph
