/* A host's own numbers on a map of the world, in the two ways Zeph has: rows bound to a table, and a table of the
 * host's own, in a dBASE file, joined to the map table by a view. It draws the second as a theme.
 *
 *   zeph_own_numbers DATA_FOLDER OUTPUT_FOLDER
 *
 * It makes its tables in the second folder, and the picture own-numbers.png (people_view.c). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zeph/zeph.h>

#include "people.h"
#include "shapes.h"

/* The ids under which the map knows the columns that it themes. */
enum { NAME = 1, BOUND_PEOPLE };

static const char* outputFolder;

const char* pathOf(const char* name) {
  static char path[4096];
  snprintf(path, sizeof path, "%s/%s", outputFolder, name);
  return path;
}

static int columnCount(const char* alias) {
  ZephTableInfo info;
  check(CVGetTableInfo(alias, ZEPH_TABLE_INFO_COLUMN_COUNT, &info), NULL);
  return (int)info.columnCount;
}

/* ---- The map table: the countries, with their names in an index, as binding needs them. */

static ZephGeoTable makeWorld(ZephMap map, const char* dataFolder) {
  ZephLayer layer;
  static Shape shape;
  static char line[1 << 18];
  remove(pathOf("world.TAB"));
  ZephGeoTable world = CVBindByCoordinates(map, pathOf("world.TAB"), "Countries", -1, 40);
  check(world != NULL, map);
  check(CVAddLayer(map, "world", &layer, 0), map);

  snprintf(line, sizeof line, "%s/countries-coarse.tsv", dataFolder);
  FILE* file = fopen(line, "r");
  check(file && fgets(line, sizeof line, file), NULL);
  while (fgets(line, sizeof line, file)) {
    const char* name = strtok(line + strcspn(line, "\t"), "\t");
    const char* text = strtok(NULL, "\t");
    check(text != NULL, NULL);
    parseShape(&shape, text);
    ZephFeature country = makeFeature(map, ZEPH_FEATURE_REGION, &shape, name);
    country.pen = (ZephPen){.style = ZEPH_PEN_SOLID, .width = ZEPH_PEN_FIRST_POINT_WIDTH + 3, .colour = 0x8A8E86};
    country.brush = (ZephBrush){.pattern = ZEPH_BRUSH_SOLID, .foreColour = 0xF2F0EA};
    check(CVLayerAddObject(map, layer, &country) != 0, map);
    freeFeature(&country);
  }
  fclose(file);
  CVRemoveLayer(map, layer, NULL, NULL); /* the table stays open: the host closes it by its alias */
  return world;
}

/* ---- The first way: rows of the host's, bound to the countries by name */

static ZephBool giveText(int32_t row, const char* key, const char* refineKey, uint32_t column, char* buffer,
                         int32_t size, ZephBool* skip, ZephBool* end) {
  (void)key, (void)refineKey, (void)column, (void)skip;
  *end = row >= COUNTRIES;
  if (!*end) snprintf(buffer, (size_t)size, "%s", PEOPLE[row].name);
  return 1;
}

static ZephBool giveNumber(int32_t row, const char* key, const char* refineKey, uint32_t column, double* number,
                           ZephBool* skip, ZephBool* end) {
  (void)key, (void)refineKey, (void)column, (void)skip;
  *end = row >= COUNTRIES;
  if (!*end) *number = PEOPLE[row].people;
  return 1;
}

/* Binds the numbers, and saves a copy of the table, which does not have them. */
static void bindAndSave(ZephMap map, ZephGeoTable world) {
  /* Shown in docs/own-numbers.md. */
  CVSetDataSourceCallbacks(map, giveText, giveNumber, NULL, NULL);
  check(CVAddDynamicColumn(map, BOUND_PEOPLE, NAME, 0, "people", ZEPH_COMBINE_SUM, 0), map);
  check(CVBindLayer(map, world, NULL, NULL, NAME, 0, NULL, 0, 0, NULL, ZEPH_BIND_MATCH), map);
  printf("bound: world has %d columns\n", columnCount("world")); /* GEONAME and CCOL_1 */

  check(CVSaveTableAs("world", pathOf("world_copy.TAB")), NULL); /* from now on the table's alias is world_copy */
  CVgeotable_SetTableName(world, "world_copy");                  /* the geotable still named world */
  /* End of what docs/own-numbers.md shows. */
}

/* Opens the copy by itself, once nothing holds the table that was saved. */
static void openCopy(void) {
  char alias[ZEPH_ALIAS_SIZE];
  check(CVOpenTable(pathOf("world_copy.TAB"), alias, sizeof alias), NULL);
  printf("saved: %s has %d column\n", alias, columnCount(alias));
  CVCloseTable(alias);
}

/* Binds the numbers to the table that makeWorld stored, as a host does that opens it again in a later run: the table's
 * definition and its index of names make its geotable. */
static void bindToStored(void) {
  ZephMap map = CVCreateMap(MAP_WIDTH, MAP_HEIGHT);
  /* Shown in docs/binding.md. */
  char alias[ZEPH_GEO_ALIAS_SIZE] = ""; /* left as it is when the table is open already */
  ZephGeoDict geodict = CVgeodict_New();
  ZephGeoTable world = CVgeodict_GetGeoTableIDFromName(geodict, pathOf("world.TAB"), alias);
  check(world != NULL, NULL);

  CVSetDataSourceCallbacks(map, giveText, giveNumber, NULL, NULL);
  check(CVAddDynamicColumn(map, BOUND_PEOPLE, NAME, 0, "people", ZEPH_COMBINE_SUM, 0), map);
  check(CVBindLayer(map, world, NULL, NULL, NAME, 0, NULL, 0, 0, NULL, ZEPH_BIND_MATCH), map);
  printf("reopened: %s has %d columns\n", alias, columnCount(alias));

  CVgeotable_Free(world); /* the host's copy; the geodictionary frees its own */
  CVgeodict_Free(geodict);
  CVDestroyMap(map);                 /* with its dynamic column */
  if (alias[0]) CVCloseTable(alias); /* the use that the lookup opened */
  /* End of what docs/binding.md shows. */
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return EXIT_FAILURE;
  }
  outputFolder = argv[2];

  ZephMap map = CVCreateMap(MAP_WIDTH, MAP_HEIGHT);
  ZephGeoTable world = makeWorld(map, argv[1]);
  writePeople();
  drawView(map);

  bindAndSave(map, world);
  CVgeotable_Free(world);
  CVDestroyMap(map); /* its layers held the table, which now closes */
  CVCloseTable("world_copy");
  openCopy();
  bindToStored();
  return EXIT_SUCCESS;
}
