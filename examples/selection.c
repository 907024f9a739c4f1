/* Selecting the features around a place, with a highlight of the host's own colour. The build compiles it. */
#include <zeph/zeph.h>

/* Selects the features of `layer` whose centroids lie within `kilometres` of a longitude and latitude, and highlights
 * areas with a solid fill of `colour` in place of the default hatch. Returns 0 on failure. */
ZephBool selectAround(ZephMap map, ZephLayer layer, ZephPointD place, double kilometres, uint32_t colour);

ZephBool selectAround(ZephMap map, ZephLayer layer, ZephPointD place, double kilometres, uint32_t colour) {
  /* Shown in docs/features.md. */
  ZephSelectionTools tools;
  CVGetSelectionDrawTools(map, &tools); /* at first a red diagonal hatch, and a red line 4 pixels wide */
  tools.brush = (ZephBrush){.pattern = ZEPH_BRUSH_SOLID, .foreColour = colour};
  CVSetSelectionDrawTools(map, &tools); /* marks already drawn keep the old look until the map is drawn again */

  ZephRowList rows = CVLayerSearchWithinDistance(map, layer, place.x, place.y, kilometres, ZEPH_UNIT_KILOMETRE,
                                                 ZEPH_SEARCH_CENTRE_WITHIN);
  ZephBool selected = rows != NULL && CVAddListToSelection(map, layer, rows, ZEPH_SELECT_NEW);
  CVMemFree(&rows);
  /* End of what docs/features.md shows. */
  return selected;
}
