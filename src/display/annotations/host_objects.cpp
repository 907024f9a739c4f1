/*
 * Translates between the host's symbols and texts, placed in window pixels, and map objects in the
 * layer's integer system, and finds such objects near a pixel. The layer's converter must be up to
 * date for all of it, and texts are measured with the drawing state of the layer's map.
 */
#include "display/annotations/host_objects.h"

#include <algorithm>

#include "display/map/view.h"
#include "display/styles/text/state_measurer.h"
#include "frame/text/strings.h"
#include "geometry/text/text_frame.h"
#include "tables/map_store/object_iterator.h"

namespace zeph {

MapObject annot_NewSymbol(const Layer& layer, Point32 at, const ApiSymbol& symbol) {
  MapObject object = obj_NewPoint(xform_DeviceToSysInt(at, layer.converter));
  object.point().symbol = api_SymbolFromRecord(symbol);
  return object;
}

MapObject annot_NewText(const Layer& layer, Point32 at, const ApiFont& font, std::span<const char> field, int length) {
  // The field must have at least one byte. With 256 bytes a length of 300 becomes 255 and a
  // negative one 0; the next step then cuts at the first zero, if there is one.
  std::string_view text(field.data(), std::clamp(length, 0, static_cast<int>(field.size()) - 1));
  text = text.substr(0, text.find('\0'));
  constexpr char kZeroByte = 0;
  // The length is given explicitly, because a view made from the pointer alone would end at the
  // zero and be empty again. It has to follow the cut above for the same reason.
  if (text.empty()) text = {&kZeroByte, 1};

  StateMeasurer fonts(layer.map.draw);
  return txt_CreateText(fonts, layer.converter, api_FontFromRecord(font), text, rect_Point32ToD(at));
}

std::int16_t annot_ReadText(const Layer& layer, const MapObject& object, ApiFont& font, std::span<char> field) {
  StateMeasurer fonts(layer.map.draw);
  // The object's own font stands in when no displayed font can be determined.
  api_FontToRecord(font, txt_GetDisplayFont(fonts, object, layer.converter).value_or(object.text().font));

  const std::string_view text = str_Truncate(object.text().string, field.size() - 1);
  field[text.copy(field.data(), text.size())] = '\0';
  return static_cast<std::int16_t>(text.size());
}

Point32 annot_WindowPosition(const Layer& layer, const MapObject& object) {
  const Rect16 rect = xform_SysRectToDeviceRect16(object.mbr, layer.converter);
  return {rect.x1, rect.y1};
}

void annot_ForEachNear(const Layer& layer, Point16 point, const std::function<bool(const MapObject&)>& visit) {
  constexpr int kReach = 3;
  MapStore* store = layer_GetMapStore(layer);
  if (!store) return;

  const Rect32 window = rect_AroundPoint32(rect_Point16To32(point), kReach, kReach);
  const MapStoreAccess access(*store, FileMode::Read);
  ObjectIterator iterator;
  if (!access ||
      !mapf_IterBeginRect(iterator, *store, xform_DeviceRectToSysInt(window, layer.converter), &layer.converter)) {
    return;
  }
  // The same object is filled anew at each step, so a visitor must copy what it wants to keep. The
  // read access stays open during the visits.
  for (MapObject object; mapf_IterNext(iterator, *store, WithCoords::Yes, object) && visit(object);) {
  }
}

bool annot_HitsSymbol(const Layer& layer, Point32 point, const MapObject& object) {
  const auto& [position, symbol] = object.point();
  // A symbol 12 pixels wide is hit up to 12 / 2 + 1 = 7 pixels to either side of its position. The
  // two directions are converted separately, and the area is a box whatever the symbol's shape.
  const int dx = xform_DeviceDistXToSys(unit_PointsToDeviceX(symbol.size) / 2 + 1, layer.converter);
  const int dy = xform_DeviceDistYToSys(unit_PointsToDeviceY(symbol.size) / 2 + 1, layer.converter);
  return rect_PointIn32(point, rect_AroundPoint32(position, dx, dy));
}

}  // namespace zeph
