/*
 * Writes the layers and the view of a map into a geoset file, and builds a map again from such a
 * file. Saving asks a layer for its settings, turns them into one entry and adds it to the geoset
 * in the order of the layer list. Loading walks the entries, opens the table of each, adds it as a
 * layer and then sets that layer's display and labels; the view follows once the layers are in. In
 * both directions masks of parts name the fields of a ZephLayerInfo that a call is about, so a
 * change to a field needs its bit in the mask as well.
 */
#include "geoset.h"

#include <stdio.h>
#include <string.h>

#include "shapes.h"

enum {
  MAX_LAYERS = 100,
  /* Loading sets these four together or not at all, so that limits never arrive without their
     unit. */
  ZOOM_PARTS = ZEPH_LAYER_INFO_ZOOM_LAYERING | ZEPH_LAYER_INFO_ZOOM_MINIMUM | ZEPH_LAYER_INFO_ZOOM_MAXIMUM |
               ZEPH_LAYER_INFO_ZOOM_UNIT,
  STYLE_PARTS = ZEPH_LAYER_INFO_BRUSH | ZEPH_LAYER_INFO_BORDER_PEN | ZEPH_LAYER_INFO_LINE_PEN | ZEPH_LAYER_INFO_FONT |
                ZEPH_LAYER_INFO_SYMBOL,
  DISPLAY_PARTS = ZEPH_LAYER_INFO_SELECTABLE | ZEPH_LAYER_INFO_DISPLAY_MODE | STYLE_PARTS,
  LABEL_PARTS = ZEPH_LABEL_INFO_FONT | ZEPH_LABEL_INFO_LINE_TYPE | ZEPH_LABEL_INFO_FOLLOW_LINE |
                ZEPH_LABEL_INFO_POSITION | ZEPH_LABEL_INFO_OFFSET | ZEPH_LABEL_INFO_NO_OVERLAP |
                ZEPH_LABEL_INFO_NO_DUPLICATES | ZEPH_LABEL_INFO_AUTOMATIC,
  LABEL_ZOOM_PARTS = ZEPH_LABEL_INFO_BY_ZOOM | ZEPH_LABEL_INFO_ZOOM_MINIMUM | ZEPH_LABEL_INFO_ZOOM_MAXIMUM
};

/* The distance goes in by value and the result comes back through the pointer, so one variable can
   serve for both. */
static double inMiles(double distance, int16_t unit) {
  CVConvertUnits(&distance, ZEPH_UNIT_MILE, distance, unit);
  return distance;
}

/* ---- Saving */

static ZephGeosetLayer entryOf(const ZephLayerInfo* info) {
  /* The display mode is a single value, so a hidden layer is stored with both visible and
     hasStyles off. The zoom limits are converted because the entry made here carries no unit with
     them. */
  ZephGeosetLayer entry = {.visible = info->displayMode != ZEPH_DISPLAY_HIDDEN,
                           .selectable = (info->flags & ZEPH_LAYER_FLAG_SELECTABLE) != 0,
                           .hasZoomRange = (info->flags & ZEPH_LAYER_FLAG_ZOOM_LAYERING) != 0,
                           .zoomMinimum = inMiles(info->zoomMinimum, info->zoomUnit),
                           .zoomMaximum = inMiles(info->zoomMaximum, info->zoomUnit),
                           .hasStyles = info->displayMode == ZEPH_DISPLAY_LAYER_STYLES,
                           .brush = info->brush,
                           .pen = info->borderPen,
                           .linePen = info->linePen,
                           .font = info->font,
                           .symbol = info->symbol,

                           .autoLabel = info->autoLabel != 0,
                           .drawLabelsAfter = (info->flags & ZEPH_LAYER_FLAG_LABELS_AFTER) != 0,
                           .hasLabelZoomRange = (info->labelZoomFlags & ZEPH_LABEL_BY_ZOOM) != 0,
                           .labelZoomMinimum = info->labelZoomMinimum, /* These maps measure in miles. */
                           .labelZoomMaximum = info->labelZoomMaximum,
                           .hasLabelFont = 1,
                           .labelFont = info->labelFont,
                           .duplicateLabels = !info->noDuplicates,
                           .overlapLabels = !info->noOverlap,
                           .parallelLabels = (info->labelFlags & ZEPH_LABEL_FOLLOWS_LINE) != 0,
                           .maxLabels = info->labelMaximum,
                           .labelLineType = (int16_t)(info->labelFlags & ZEPH_LABEL_LINE_TYPE),
                           .labelOffset = (int16_t)info->labelOffset,
                           .labelPosition = (int16_t)info->labelPosition};
  /* Strictly less leaves room for the terminating zero: a path exactly as long as the field fails. */
  check(strlen(info->path) < sizeof entry.file, NULL);
  memcpy(entry.file, info->path, sizeof entry.file);
  return entry;
}

void saveGeoset(ZephMap map, const char* name, const char* path) {
  ZephMapView view;
  CVGetMapView(map, &view);
  ZephGeosetInfo settings = {.projection = view.display, .bounds = view.rect, .centre = view.centre, .zoom = view.zoom};
  /* A name longer than the field is cut to fit and still ends in a zero. */
  snprintf(settings.name, sizeof settings.name, "%s", name);
  ZephGeoset geoset = CVgeoset_New();
  CVgeoset_SetInfo(geoset, &settings);

  /* The loop below stops at the first zero handle, or at the end of the array when all 100 places
     are taken. */
  ZephLayer layers[MAX_LAYERS] = {0};
  CVGetLayerList(map, layers, MAX_LAYERS);
  for (int i = 0; i < MAX_LAYERS && layers[i]; i++) {
    const uint32_t parts = ZEPH_LAYER_INFO_PATH | ZOOM_PARTS | DISPLAY_PARTS;
    ZephLayerInfo info = {0};
    check(CVGetLayerInfoEx(map, layers[i], parts, ZEPH_LAYER_EXTRA_LABELS_AFTER, &info), map);
    /* Needs the path from the call above, and stands before the label query so that a layer passed
       over is not asked for labels. */
    if (!info.path[0] || CVIsLayerKind(map, layers[i], ZEPH_LAYER_THEME)) continue;
    /* Adds the label fields to the same info, beside the layer fields already there. entryOf reads
       both kinds, so it has to follow both calls. */
    check(CVGetLabelInfo(map, layers[i], LABEL_PARTS | LABEL_ZOOM_PARTS | ZEPH_LABEL_INFO_MAXIMUM, &info), map);

    const ZephGeosetLayer entry = entryOf(&info);
    check(CVgeoset_AddLayer(geoset, &entry, 0), NULL);
  }
  check(CVgeoset_Save(geoset, path), NULL);
  CVgeoset_Free(geoset);
}

/* ---- Loading. What an entry does not give stays as the new layer has it. */

static void applyDisplay(ZephMap map, ZephLayer layer, const ZephGeosetLayer* entry, int16_t mapUnit) {
  ZephLayerInfo info = {0};
  /* The write below always includes STYLE_PARTS. Without this read, a style that the entry lacks
     would be written as zeros instead of the layer's own. */
  check(CVGetLayerInfo(map, layer, STYLE_PARTS, &info), map);
  /* The zoom flag can be set in every case: without hasZoomRange the mask leaves out ZOOM_PARTS,
     and with them the flag and the limits. */
  info.flags = ZEPH_LAYER_FLAG_ZOOM_LAYERING | (entry->selectable ? ZEPH_LAYER_FLAG_SELECTABLE : 0) |
               (entry->drawLabelsAfter ? ZEPH_LAYER_FLAG_LABELS_AFTER : 0);
  info.zoomMinimum = entry->zoomMinimum;
  info.zoomMaximum = entry->zoomMaximum;
  info.zoomUnit = mapUnit;

  info.displayMode = entry->hasStyles ? ZEPH_DISPLAY_LAYER_STYLES : ZEPH_DISPLAY_OWN_STYLES;
  /* Comes after the choice of styles so that hiding wins: an entry with hasStyles 1 and visible 0
     ends up hidden. */
  if (!entry->visible) info.displayMode = ZEPH_DISPLAY_HIDDEN;
  if (entry->hasBrush) info.brush = entry->brush;
  if (entry->hasPen) info.borderPen = entry->pen;
  if (entry->hasLinePen) info.linePen = entry->linePen;
  if (entry->hasFont) info.font = entry->font;
  if (entry->hasSymbol) info.symbol = entry->symbol;

  const uint32_t parts = DISPLAY_PARTS | (entry->hasZoomRange ? ZOOM_PARTS : 0);
  check(CVSetLayerInfoEx(map, layer, parts, ZEPH_LAYER_EXTRA_LABELS_AFTER, &info), map);
}

static void applyLabels(ZephMap map, ZephLayer layer, const ZephGeosetLayer* entry, int16_t mapUnit) {
  ZephLayerInfo info = {0};
  check(CVGetLabelInfo(map, layer, LABEL_PARTS, &info), map);
  info.autoLabel = entry->autoLabel;
  /* The entry says what is allowed and the layer what is forbidden, so duplicateLabels 0 becomes
     noDuplicates 1. entryOf turns it the other way. */
  info.noDuplicates = !entry->duplicateLabels;
  info.noOverlap = !entry->overlapLabels;
  if (entry->hasLabelFont) info.labelFont = entry->labelFont;
  if (entry->labelOffset != ZEPH_GEOSET_UNSET) info.labelOffset = entry->labelOffset;
  if (entry->labelPosition != ZEPH_GEOSET_UNSET) info.labelPosition = entry->labelPosition;
  if (entry->labelLineType != ZEPH_GEOSET_UNSET) info.labelFlags = entry->labelLineType;
  /* Keeps the line type alone, whether it came from the entry or from the layer, so that an
     earlier follow-line bit does not survive when parallelLabels is 0. */
  info.labelFlags &= ZEPH_LABEL_LINE_TYPE;
  info.labelFlags |= ZEPH_LABEL_SHOWN | (entry->parallelLabels ? ZEPH_LABEL_FOLLOWS_LINE : 0);
  /* This may copy ZEPH_GEOSET_UNSET itself; the mask below then leaves out the maximum. */
  info.labelMaximum = entry->maxLabels;
  info.labelZoomFlags = entry->hasLabelZoomRange ? ZEPH_LABEL_BY_ZOOM : 0;
  info.labelZoomMinimum = inMiles(entry->labelZoomMinimum, mapUnit);
  info.labelZoomMaximum = inMiles(entry->labelZoomMaximum, mapUnit);

  const uint32_t parts = LABEL_PARTS | (entry->hasLabelZoomRange ? LABEL_ZOOM_PARTS : ZEPH_LABEL_INFO_SHOWN) |
                         (entry->maxLabels != ZEPH_GEOSET_UNSET ? ZEPH_LABEL_INFO_MAXIMUM : 0);
  check(CVSetLabelInfo(map, layer, parts, &info), map);
}

void loadGeoset(ZephMap map, const char* path) {
  ZephGeoset geoset = CVgeoset_New();
  check(CVgeoset_Load(geoset, path), NULL);
  ZephGeosetInfo settings;
  CVgeoset_GetInfo(geoset, &settings);

  /* Each layer goes to the bottom, which leaves the first entry on top. */
  ZephGeosetLayerEnum walk;
  ZephGeosetLayer entry;
  /* The loop has no step of its own: the call in the condition moves the walk on and refills the
     entry, and its zero result ends the loop. */
  for (CVgeoset_FirstLayer(geoset, &walk); CVgeoset_NextLayer(&walk, &entry, NULL, 0);) {
    char table[32];
    ZephLayer layer;
    check(CVOpenTable(entry.file, table, sizeof table), NULL);
    check(CVAddLayer(map, table, &layer, 0), map);
    /* Ends the use that CVOpenTable began, and must wait until the layer has been made from the
       alias. */
    CVCloseTable(table);
    applyDisplay(map, layer, &entry, settings.mapUnit);
    if (!CVIsLayerKind(map, layer, ZEPH_LAYER_RASTER)) applyLabels(map, layer, &entry, settings.mapUnit);
  }
  CVgeoset_Free(geoset);

  const ZephMapView view = {.display = settings.projection, .rect = settings.bounds};
  /* One view holds both parts, and the flag of each call says which of them to take. A geoset
     without a projection leaves the map's own in place. */
  if (settings.projection.projection != ZEPH_GEOSET_NO_PROJECTION) {
    check(CVSetMapView(map, &view, ZEPH_VIEW_DISPLAY_SYSTEM), map);
  }
  /* Bounds without width count as not given: with x1 and x2 both 0 the map keeps the rectangle it
     has. */
  if (view.rect.x1 != view.rect.x2) check(CVSetMapView(map, &view, ZEPH_VIEW_RECT), map);
}
