/*
 * Keeps a map's annotations as objects in the map store of its cosmetic layer and hands them to
 * the host as records. Positions in a record are window pixels and those in the store are the
 * layer's integer system, so what builds, reads or picks an object goes through the layer's
 * converter. Edits run inside a read-write access and keep `annotations->ids` in step, which is
 * how an add finds the lowest free id. A walk holds only ids between calls and looks each object
 * up as it is asked for.
 */
#include "display/annotations/annotations.h"

#include <algorithm>

#include "display/annotations/host_objects.h"
#include "display/map/map_bounds.h"
#include "display/map/map_instance.h"
#include "display/selection/picking.h"
#include "frame/errors.h"
#include "geometry/measures/distance.h"
#include "messages/labels.h"
#include "messages/runtime.h"
#include "tables/map_store/object_iterator.h"

namespace zeph {
namespace {

MapStore* storeOf(const MapInstance& map) {
  return map.view.cosmetic ? layer_GetMapStore(*map.view.cosmetic) : nullptr;
}

// The functions that build a symbol or text take a window position, so a corner of the frame is
// first turned from the layer's system into pixels. Kinds other than symbol and text become a bare
// object of that type, without the position.
MapObject annot_ObjectFromRecord(const Layer& layer, const AnnotationRecord& record, const Rect32* frame) {
  const Point32 at = frame ? xform_SysToDeviceInt(Point32{frame->x1, frame->y1}, layer.converter) : record.position;
  if (record.kind == ZEPH_ANNOTATION_SYMBOL) return annot_NewSymbol(layer, at, record.as.symbol);
  if (record.kind != ZEPH_ANNOTATION_TEXT) return MapObject(static_cast<ObjType>(record.kind));

  const ZephAnnotationText& given = record.as.text;
  MapObject object = annot_NewText(layer, at, given.font, given.bytes, given.length);
  // A frame that is a single point only places the text. One with any width or height also
  // replaces the frame that the font gave, and the bounds must then be worked out again from it.
  if (frame && (frame->x1 != frame->x2 || frame->y1 != frame->y2)) {
    TextShape& text = object.text();
    text.frame = rect_Normalize32(*frame);
    text.frameHeight = rect_Size32(text.frame).y;
    obj_UpdateTextBounds(object);
  }
  return object;
}

}  // namespace

Layer* annot_PrepareLayer(MapInstance& map) {
  MapStore* store = storeOf(map);
  if (!store) return fail(msg::MapHasNoView);
  // Stored coordinates are integers in the store's system, so that is replaced only while no
  // object depends on it. The converter is rebuilt afterwards because it has to match the system
  // just set.
  if (mapf_GetObjectCount(*store) == 0) mapf_SetCoordSys(*store, map_GetDisplayCoordSys(map, map.view.display));
  layer_RebuildConverter(*map.view.cosmetic);
  return map.view.cosmetic.get();
}

std::optional<RowId> annot_Add(MapInstance& map, const AnnotationRecord& record, const Rect32* frame) {
  // The codes of the record's kinds are those of ObjType, and this range check is what makes the
  // later cast to ObjType valid.
  if (record.kind < toCode(ObjType::Point) || record.kind > toCode(ObjType::Ellipse)) {
    return fail(msg::InvalidArgument, "kind of annotation");
  }
  const Layer* layer = annot_PrepareLayer(map);
  if (!layer) return std::nullopt;

  MapObject object = annot_ObjectFromRecord(*layer, record, frame);
  MapStore& store = *storeOf(map);
  MapStoreAccess access(store, FileMode::ReadWrite);
  if (!access) return std::nullopt;

  // The search reads the store and so comes after the access is open. The id also goes into
  // `user`, from which walks and records read it back.
  const RowId id = map.annotations->ids.find(store);
  object.user = id;
  if (!mapf_AddObject(store, object, id) || !access.end()) return std::nullopt;
  map.annotations->ids.edited(store, id);
  return id;
}

bool annot_Delete(MapInstance& map, RowId id) {
  MapStore* store = storeOf(map);
  if (!store) return fail(msg::MapHasNoView);

  // This must come before the edit. `edited` takes over the store's new counter, so a change made
  // elsewhere would go unnoticed if it were not looked for first.
  map.annotations->ids.check(*store);
  MapStoreAccess access(*store, FileMode::ReadWrite);
  if (!access || !mapf_DeleteObject(*store, id) || !access.end()) return false;
  map.annotations->ids.edited(*store, id);
  return true;
}

std::uint32_t annot_Count(const MapInstance& map) {
  const MapStore* store = storeOf(map);
  return store ? mapf_GetObjectCount(*store) : 0;
}

std::optional<MapObject> annot_Find(const MapInstance& map, RowId id) {
  MapStore* store = storeOf(map);
  if (!store) return std::nullopt;

  const MapStoreAccess access(*store, FileMode::Read);
  MapObject object;
  if (!access || !mapf_FetchObject(*store, id, WithCoords::Yes, object)) return std::nullopt;
  return object;
}

// Takes a list of ids instead of keeping an iterator, so no access stays open between the host's
// calls and it may edit in the meantime.
void annot_BeginWalk(MapInstance& map) {
  std::vector<RowId>& ids = map.annotations->unlisted;
  ids.clear();
  MapStore* store = storeOf(map);
  if (!store) return;

  const MapStoreAccess access(*store, FileMode::Read);
  ObjectIterator iterator;
  if (!access || !mapf_IterBegin(iterator, *store)) return;
  for (MapObject object; mapf_IterNext(iterator, *store, WithCoords::No, object);) {
    ids.push_back(static_cast<RowId>(object.user));
  }
  // Reversed so that annot_Next can take ids off the back, which is cheap, and still give them in
  // the iterator's order.
  std::reverse(ids.begin(), ids.end());
}

std::optional<MapObject> annot_Next(MapInstance& map) {
  std::optional<MapObject> next;
  // The id is dropped after each look-up, found or not. With 3 at the back and deleted since, and
  // 5 before it, 3 is passed over, 5 is found and dropped, and the list is empty for the next
  // call.
  for (auto& ids = map.annotations->unlisted; !next && !ids.empty(); ids.pop_back()) next = annot_Find(map, ids.back());
  return next;
}

// The map must have its cosmetic layer. For kinds other than symbol and text only the kind, id and
// position are set.
void annot_RecordFromObject(const MapInstance& map, const MapObject& object, AnnotationRecord& record) {
  const Layer& layer = *map.view.cosmetic;
  record.kind = toCode(object.kind());
  record.id = static_cast<RowId>(object.user);
  record.position = annot_WindowPosition(layer, object);
  if (object.kind() == ObjType::Point) api_SymbolToRecord(record.as.symbol, object.point().symbol);
  if (object.kind() == ObjType::Text) {
    ZephAnnotationText& text = record.as.text;
    text.length = annot_ReadText(layer, object, text.font, text.bytes);
  }
}

bool annot_AtPoint(MapInstance& map, Point16 point, AnnotationRecord& record) {
  if (!map.view.cosmetic) return false;
  const Layer& layer = *map.view.cosmetic;
  const Point32 at = xform_Device16ToSysInt(point, layer.converter);

  std::optional<MapObject> found;
  std::int32_t nearest = kNoDistance;
  // A text that is hit replaces any symbol found so far and ends the search. Symbols never end it,
  // since a text may still follow: with symbols at distances 40 and 15 the second is kept, unless
  // a text is hit later. Of equally near symbols the first stays.
  annot_ForEachNear(layer, point, [&](const MapObject& object) {
    if (object.kind() != ObjType::Point) {
      const bool hit = map_HitClosedObject(map.draw, at, object, layer.converter);
      if (hit) found = object;
      return !hit;
    }
    if (const std::int32_t distance = geom_PointObjectDistance(object, at).distance; distance < nearest) {
      nearest = distance;
      found = object;
    }
    return true;
  });
  if (!found) return false;

  annot_RecordFromObject(map, *found, record);
  // Anything but a symbol was found by being hit. A symbol was found by distance alone, so its hit
  // is tested here, after the record has been filled.
  return found->kind() != ObjType::Point || annot_HitsSymbol(layer, at, *found);
}

}  // namespace zeph
