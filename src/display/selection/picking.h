// Finding the objects under a point of the window. The map's resolution must be current.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "csys/converter.h"
#include "geometry/map_object.h"
#include "tables/registry/table_ref.h"

namespace zeph {

class SeamlessView;
struct DrawState;
struct Layer;
struct MapInstance;

enum class PickScope : std::uint8_t {
  Layers,
  Everything,  // the cosmetic layer and the placed labels too
};

// A table that can be picked from: that of a layer, or a member of a seamless one.
struct PickTarget {
  Layer& layer;
  TableRecord& table;
  const CoordSys& system;
  const CSysConverter& converter;         // from the display to `system`
  std::shared_ptr<SeamlessView> members;  // holds a member open
};

// Visits them from the bottom of the map to the top until `visit` returns false. Only those members are visited that
// meet `window`. Meanwhile no layer can be added or removed.
void map_ForEachPickTarget(MapInstance& map, const Rect32& window, PickScope scope,
                           const std::function<bool(const PickTarget&)>& visit);

struct PickHit {
  Layer* layer = nullptr;
  TableRef table;
  CoordSys system{};
  MapObject object;                       // in that system, a label in the window; its `user` word is the row
  std::shared_ptr<SeamlessView> members;  // holds `table` open when it is a member
  bool isLabel = false;
};

// The topmost object within three pixels of the point, or with the point inside it.
[[nodiscard]] std::optional<PickHit> map_PickAtPoint(MapInstance& map, Point32 point,
                                                     PickScope scope = PickScope::Layers);

// Whether a point of the object's system lies in an area or in a text as it is displayed. False for other kinds.
[[nodiscard]] bool map_HitClosedObject(DrawState& state, Point32 point, const MapObject& object,
                                       const CSysConverter& converter);

// Whether a point of the window lies on the symbol that a layer draws for a point object, or within `slack` pixels of
// the object.
[[nodiscard]] bool map_HitSymbol(const Layer& layer, Point32 point, const MapObject& object,
                                 const CSysConverter& converter, Point32 slack);

}  // namespace zeph
