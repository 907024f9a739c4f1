// Changing a map's selection. Each change toggles the highlight of the rows that it affects (see highlight.h).
#pragma once

#include <cstdint>
#include <vector>

#include "csys/coord_sys.h"
#include "frame/row_id_list.h"

namespace zeph {

class MapObject;
struct Layer;
struct MapInstance;
struct TableRecord;

enum class SelectionChange : std::uint8_t { Add, Remove };

// The rows may come in any order, and need not change. For a member of a seamless table, give the layer that shows it.
[[nodiscard]] bool sel_ChangeRows(MapInstance& map, TableRecord& table, std::vector<RowId> rows, SelectionChange change,
                                  const Layer* layer = nullptr);

// With a selection layer, only the rows of its table or its members.
void sel_Clear(MapInstance& map);

// Changes the rows of the pickable layers whose reference points lie in a shape of the given system. When the shape is
// the object of a row of `ownTable`, that row is left out. The host can cancel, which keeps the rows found so far.
// Returns whether there were any.
bool sel_ChangeWithin(MapInstance& map, const MapObject& shape, const CoordSys& system, SelectionChange change,
                      const TableRecord* ownTable = nullptr);

// The circle of the window through a point, allowing for pixels that are not square.
[[nodiscard]] MapObject sel_CircleThrough(const MapInstance& map, Point32 centre, Point32 rim);

}  // namespace zeph
