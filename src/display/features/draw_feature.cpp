/*
 * Draws a host's record on contexts that the host passes, by borrowing the map's drawing state for
 * the time of the call. api_DrawFeature swaps contexts and resolution, converts the record to an
 * object and draws it; a text first goes through api_PlaceText, which lays it out anew.
 */
#include "display/features/draw_feature.h"

#include "display/drawing/draw_object.h"
#include "display/map/map_instance.h"
#include "display/styles/exported_styles.h"
#include "platform/device/handles.h"
#include "platform/scope_exit.h"

namespace zeph {

MapObject api_PlaceText(MapInstance& map, const FeatureRecord& record, const MapObject& text, const CoordSys& system,
                        const TextPlacement& placement) {
  MapObject placed = draw_NewPositionedText(map.draw, xform_BuildConverter(map.view.display, system),
                                            api_FontFromRecord(record.shape.text.font), api_PenFromRecord(record.pen),
                                            text.text().string, placement);
  // The new object is built from the string alone, so the row word has to be carried over.
  placed.user = text.user;
  return placed;
}

void api_DrawFeature(MapInstance& map, ZephContext output, ZephContext attribute, FeatureRecord& record) {
  // A user-draw callback may call this in the middle of a drawing, whose clip must go on.
  const ScopedValue<int> clipDepth(map.draw.clipDepth, 0);
  // Runs on the early return too. Drawing objects are released before the contexts they were made
  // for are swapped away.
  const ScopeExit restore(
      [&map, resolution = map.draw.resolution, oldOutput = map.outputHandle, oldAttribute = map.attributeHandle] {
        api_ReleaseDrawingObjects(map);
        map.draw.resolution = resolution;
        api_SetDrawingContexts(map, oldOutput, oldAttribute);
      });
  // Must precede the conversion below, which measures with the map's resolution. An unknown handle
  // leaves the old one in force.
  if (const auto context = dev_FindContext(attribute)) map.draw.resolution = context->resolution();
  api_SetDrawingContexts(map, output, attribute);
  map.drawOrigin = {};

  const CoordSys& display = map.view.display;
  auto object = api_FeatureToObject(map, record, display, display);
  if (!object) return;
  if (object->kind() == ObjType::Text)
    object = api_PlaceText(map, record, *object, display, {.anchor = record.position});

  StyleBlock style;
  draw_TakeOwnStyles(*object, style);
  draw_Object(map.draw, *object, xform_BuildConverter(display, display), style);
}

}  // namespace zeph
