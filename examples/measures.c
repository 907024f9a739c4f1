/* Measuring the features of a table, the way a host does it. The build compiles it. */
#include <stdio.h>
#include <zeph/zeph.h>

/* Prints the name, the area and the length of the border of each region of the table `alias`, which the layer
 * `countries` shows. */
void printAreas(ZephMap map, ZephLayer countries, const char* alias);

void printAreas(ZephMap map, ZephLayer countries, const char* alias) {
  /* Shown in docs/geometry.md. */
  ZephTableInfo info;
  if (!CVGetTableInfo(alias, ZEPH_TABLE_INFO_ROW_COUNT, &info)) return;
  for (int32_t row = 1; row <= (int32_t)info.rowCount; row++) {
    ZephFeature feature = {0};
    double area, border;
    if (!CVLayerGetObject(map, countries, row, &feature)) continue; /* deleted, or without an object */
    if (CVGetObjArea(map, &feature, ZEPH_UNIT_SQUARE_KILOMETRE, &area) &&
        CVGetObjLen(map, &feature, ZEPH_UNIT_KILOMETRE, &border)) { /* a region's outline, holes and all */
      ZephMemHandle name = CVLayerGetObjectKeyValue(countries, row, 0);
      printf("%s\t%.0f km2\t%.0f km\n", name ? (const char*)name : "", area, border);
      CVMemFree(&name);
    }
    CVMemFree(&feature.block);
  }
  /* End of what docs/geometry.md shows. */
}
