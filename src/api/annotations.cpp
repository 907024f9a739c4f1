/*
 * Lets a host add, look up, walk, hit-test, delete and draw annotations, and open, edit, draw and
 * close the label layer. The functions check the host's pointers, turn missing results into 0 and
 * leave the work to the annot_ and lbl_ functions. Calls that take contexts run through
 * guardedOnContexts, which sets them for the length of one call; the others go straight to
 * guardedMap. Label calls that add, pick, delete or close first ask lbl_RequireLabelLayer for the
 * layer and fail without one.
 */
#include "zeph/annotations.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "display/annotations/annotations.h"
#include "display/annotations/label_objects.h"
#include "display/drawing/draw_map.h"
#include "display/map/layer_list.h"
#include "frame/files/path.h"
#include "platform/scope_exit.h"
#include "tables/registry/table_record.h"

using namespace zeph;

namespace {

// Runs `body` with the map set up on the host's contexts.
template <class Body>
auto guardedOnContexts(ZephMap handle, ZephContext output, ZephContext attribute, const Body& body) {
  return guardedMap(handle, MapSetup::Store, [&](MapInstance& map) {
    api_SetDrawingContexts(map, output, attribute);
    // Armed once the contexts are set, so the release runs whether the body returns or throws, and
    // after its result has been built.
    const ScopeExit release([&] { api_ReleaseDrawingObjects(map); });
    return body(map);
  });
}

// Does nothing for a null layer, so callers can pass a lookup's result unchecked. A null rect
// becomes an empty optional.
void drawAlone(Layer* layer, const ZephRect32* rect) {
  if (!layer) return;
  map_ActivateCancelCallback(layer->map);
  map_DrawLayerNow(layer->map, *layer, rect ? std::optional(*rect) : std::nullopt);
}

}  // namespace

int32_t CVAddAnnotation(ZephMap map, ZephContext output, ZephContext attribute, const ZephAnnotation* annotation,
                        const ZephRect32* frame) {
  return guardedOnContexts(map, output, attribute, [&](MapInstance& instance) {
    // 0 stands for failure in place of an id, both for a null record and for an add that gives
    // none.
    return given(annotation, "record") ? annot_Add(instance, *annotation, frame).value_or(0) : 0;
  });
}

ZephBool CVGetAnnotation(ZephMap map, ZephContext output, ZephContext attribute, int32_t id, ZephAnnotation* annotation,
                         ZephRect32* bounds) {
  return guardedOnContexts(map, output, attribute, [&](const MapInstance& instance) {
    const auto object = given(annotation, "record") ? annot_Find(instance, id) : std::nullopt;
    if (!object) return false;
    annot_RecordFromObject(instance, *object, *annotation);
    // Converted to device units, unlike the frame from CVGetNextAnnotation, which is the object's
    // mbr as it is.
    if (bounds) *bounds = xform_SysRectToDeviceInt(object->mbr, instance.view.cosmetic->converter);
    return true;
  });
}

ZephBool CVGetNextAnnotation(ZephMap map, ZephContext output, ZephContext attribute, ZephBool restart,
                             ZephAnnotation* annotation, ZephRect32* frame) {
  return guardedOnContexts(map, output, attribute, [&](MapInstance& instance) {
    // Comes before the check of the record, so a call with a null record still begins the walk
    // anew. The end of the walk and a null record both return 0.
    if (restart) annot_BeginWalk(instance);
    const auto object = given(annotation, "record") ? annot_Next(instance) : std::nullopt;
    if (!object) return false;
    annot_RecordFromObject(instance, *object, *annotation);
    if (frame) *frame = object->mbr;
    return true;
  });
}

ZephBool CVAnnotationAtPoint(ZephMap map, ZephContext output, ZephContext attribute, int16_t x, int16_t y,
                             ZephAnnotation* annotation) {
  return guardedOnContexts(map, output, attribute, [&](MapInstance& instance) {
    return given(annotation, "record") && annot_AtPoint(instance, {x, y}, *annotation);
  });
}

ZephBool CVDeleteAnnotation(ZephMap map, int32_t id) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) { return annot_Delete(instance, id); });
}

int32_t CVGetAnnotationCount(ZephMap map) {
  return static_cast<int32_t>(guardedMap(map, MapSetup::Store, annot_Count));
}

void CVDrawAnnotations(ZephMap map, ZephContext output, ZephContext attribute, const ZephRect32* rect) {
  guardedOnContexts(map, output, attribute, [&](MapInstance& instance) {
    // Without view.cosmetic the layer is not even prepared and nothing is drawn.
    if (instance.view.cosmetic) drawAlone(annot_PrepareLayer(instance), rect);
  });
}

ZephBool CVOpenLabelTable(ZephMap map, const char* path, ZephBool* readOnly) {
  return guardedMap(map, MapSetup::StoreAndResolution, [&](MapInstance& instance) {
    // The null test must come before the path is read. A bad path is reported ahead of a map that
    // is being drawn.
    if (!given(path && *path && std::strlen(path) <= kMaxHostPath, "path") || !map_CheckNotBeingDrawn(instance)) {
      return false;
    }
    const Layer* layer = lbl_OpenLabelTable(instance, path);
    if (layer && readOnly) *readOnly = layer->table->readOnly == ReadOnly::Yes;
    return layer != nullptr;
  });
}

ZephBool CVCloseLabelLayer(ZephMap map, ZephBool deleteTable) {
  return guardedMap(map, MapSetup::StoreAndResolution, [&](const MapInstance& instance) {
    Layer* layer = lbl_RequireLabelLayer(instance);
    // The layer is closed last, once it is known to exist and the map is known not to be in the
    // middle of drawing.
    return layer && map_CheckNotBeingDrawn(instance) && lbl_CloseLabelLayer(*layer, deleteTable != 0);
  });
}

ZephBool CVAddLabelObject(ZephMap map, ZephContext output, ZephContext attribute, ZephLabelObject* label) {
  return guardedOnContexts(map, output, attribute, [&](const MapInstance& instance) {
    Layer* layer = lbl_RequireLabelLayer(instance);
    const auto id = layer && given(label, "record") ? lbl_AddLabelObject(*layer, *label) : std::nullopt;
    // The host learns the new id from its own record; after a failure that field is not set here.
    if (id) label->id = *id;
    return id.has_value();
  });
}

ZephBool CVLabelObjectAtPoint(ZephMap map, ZephContext output, ZephContext attribute, int16_t x, int16_t y,
                              ZephLabelObject* label, ZephBool* isText) {
  return guardedOnContexts(map, output, attribute, [&](const MapInstance& instance) {
    const Layer* layer = lbl_RequireLabelLayer(instance);
    const auto pick = layer && given(label, "record") ? lbl_PickLabelObject(*layer, {x, y}, *label) : std::nullopt;
    // Set for a pick even when it is no hit, so the function can return 0 with isText changed.
    // Without a pick it is left alone.
    if (pick && isText) *isText = pick->isText;
    return pick && pick->hit;
  });
}

ZephBool CVDeleteLabelObject(ZephMap map, int32_t id) {
  return guardedMap(map, MapSetup::Store, [&](const MapInstance& instance) {
    Layer* layer = lbl_RequireLabelLayer(instance);
    return layer && lbl_DeleteLabelObject(*layer, id);
  });
}

void CVDrawLabelLayer(ZephMap map, ZephContext output, ZephContext attribute, const ZephRect32* rect) {
  // Takes the map's label layer directly instead of requiring one, so a map without it draws
  // nothing.
  guardedOnContexts(map, output, attribute, [&](const MapInstance& instance) { drawAlone(instance.labelLayer, rect); });
}
