// The marks of selected rows. They are drawn on the map's output in not-xor mode, so that drawing one again takes it
// away, and nothing remembers which are showing. The host can cancel the drawing.
#pragma once

#include <cstdint>
#include <span>

#include "csys/rect.h"
#include "frame/row_id_list.h"

namespace zeph {

struct MapInstance;
struct TableRecord;

// The layers that are drawn with the map, or those that the host draws one by one.
enum class HighlightLayers : std::uint8_t { OfMap, OfHost };

// Toggles the marks of all selected rows within a rectangle of the window.
void sel_DrawAll(MapInstance& map, HighlightLayers which, const Rect16& rect);

// Toggles the marks of some rows, on the contexts that the map was given last.
void sel_RedrawRows(MapInstance& map, TableRecord& table, std::span<const RowId> rows);

// Turns highlighting on or off, and the marks with it.
void sel_EnableHighlight(MapInstance& map, bool enabled);

}  // namespace zeph
