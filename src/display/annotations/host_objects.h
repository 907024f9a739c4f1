// The symbols and texts that a host puts on a layer and finds there by their places in the window. Annotations and
// label objects are both made of these.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "display/styles/exported_styles.h"
#include "geometry/map_object.h"

namespace zeph {

struct Layer;

[[nodiscard]] MapObject annot_NewSymbol(const Layer& layer, Point32 at, const ApiSymbol& symbol);

// Takes `length` bytes of the field, but none beyond a zero and never the last. Since no store keeps an empty text,
// that becomes a single zero byte.
[[nodiscard]] MapObject annot_NewText(const Layer& layer, Point32 at, const ApiFont& font, std::span<const char> field,
                                      int length);

// Gives the font as it is displayed and as much of the text as fits, terminated. Returns the length of that.
std::int16_t annot_ReadText(const Layer& layer, const MapObject& object, ApiFont& font, std::span<char> field);

// The top left corner of the object's bounds.
[[nodiscard]] Point32 annot_WindowPosition(const Layer& layer, const MapObject& object);

// Visits the objects whose bounds come within three pixels of the point, until `visit` returns false.
void annot_ForEachNear(const Layer& layer, Point16 point, const std::function<bool(const MapObject&)>& visit);

// Whether a point of the layer's system lies within half the symbol's size and a pixel of a point object.
[[nodiscard]] bool annot_HitsSymbol(const Layer& layer, Point32 point, const MapObject& object);

}  // namespace zeph
