/* A host's own numbers on a map of the world, in the two ways Zeph has: rows bound to a table, and a table of the host's
 * own, in a dBASE file, joined to the map table by a view. It draws the second as a theme.
 *
 *   zeph_own_numbers DATA_FOLDER OUTPUT_FOLDER
 *
 * It makes its tables in the second folder, and the picture own-numbers.png. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zeph/zeph.h>

#include "shapes.h"

enum { WIDTH = 1000, HEIGHT = 450 };

/* People in millions, about 2020: approximate, typed in for the example. Do not cite them. */
static const struct {
  const char* name;
  double people;
} PEOPLE[] = {
    {"China", 1411},      {"India", 1380},        {"United States of America", 331},
    {"Indonesia", 274},   {"Pakistan", 221},      {"Brazil", 213},
    {"Nigeria", 206},     {"Bangladesh", 165},    {"Russia", 146},
    {"Mexico", 129},      {"Japan", 126},         {"Ethiopia", 115},
    {"Philippines", 110}, {"Egypt", 102},         {"Vietnam", 97},
    {"Dem. Rep. Congo", 90}, {"Turkey", 84},      {"Iran", 84},
    {"Germany", 83},      {"Thailand", 70},       {"United Kingdom", 67},
    {"France", 67},       {"Italy", 60},          {"Tanzania", 60},
    {"South Africa", 59}, {"Myanmar", 54},        {"Kenya", 54},
    {"South Korea", 52},  {"Colombia", 51},       {"Spain", 47},
    {"Uganda", 46},       {"Argentina", 45},      {"Algeria", 44},
    {"Sudan", 44},        {"Ukraine", 44},        {"Iraq", 40},
    {"Afghanistan", 39},  {"Poland", 38},         {"Canada", 38},
    {"Morocco", 37},      {"Saudi Arabia", 35},   {"Uzbekistan", 34},
    {"Peru", 33},         {"Angola", 33},         {"Malaysia", 32},
    {"Mozambique", 31},   {"Ghana", 31},          {"Yemen", 30},
    {"Nepal", 29},        {"Venezuela", 28},      {"Australia", 26}};
enum { COUNTRIES = sizeof PEOPLE / sizeof PEOPLE[0] };

/* The ids under which the map knows the columns that it themes. */
enum { NAME = 1, BOUND_PEOPLE, VIEW_PEOPLE };

static const char* outputFolder;

static const char* pathOf(const char* name) {
  static char path[4096];
  snprintf(path, sizeof path, "%s/%s", outputFolder, name);
  return path;
}

static void writeFile(const char* name, const char* text) {
  FILE* file = fopen(pathOf(name), "w");
  check(file && fputs(text, file) >= 0 && fclose(file) == 0, NULL);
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
  /* End of what docs/own-numbers.md shows. */
}

/* Opens the copy by itself, once nothing holds the table that was saved. */
static void openCopy(void) {
  char alias[ZEPH_ALIAS_SIZE];
  check(CVOpenTable(pathOf("world_copy.TAB"), alias, sizeof alias), NULL);
  printf("saved: %s has %d column\n", alias, columnCount(alias));
  CVCloseTable(alias);
}

/* ---- The second way: a dBASE file of the host's, and a view that joins it to the countries */

static void writePeople(void) {
  enum { NAME_WIDTH = 40, PEOPLE_WIDTH = 10, RECORD = 1 + NAME_WIDTH + PEOPLE_WIDTH, HEADER = 32 + 2 * 32 + 1 };
  FILE* file = fopen(pathOf("people.dbf"), "wb");
  check(file != NULL, NULL);

  /* Shown in docs/own-numbers.md. */
  /* A dBASE III file: a header, a descriptor for each field, 0x0D, the records, 0x1A. Numbers are little-endian. */
  const unsigned char header[32] = {3, 126, 1, 1, COUNTRIES, 0, 0, 0, HEADER & 0xFF, HEADER >> 8, RECORD, 0};
  const unsigned char name[32] = {'N', 'A', 'M', 'E', [11] = 'C', [16] = NAME_WIDTH};
  const unsigned char people[32] = {'P', 'E', 'O', 'P', 'L', 'E', [11] = 'N', [16] = PEOPLE_WIDTH, [17] = 1};
  fwrite(header, 1, 32, file);
  fwrite(name, 1, 32, file);
  fwrite(people, 1, 32, file);
  fputc(0x0D, file);
  for (int i = 0; i < COUNTRIES; i++) {
    fprintf(file, " %-*s%*.1f", NAME_WIDTH, PEOPLE[i].name, PEOPLE_WIDTH, PEOPLE[i].people);
  }
  fputc(0x1A, file);
  /* End of what docs/own-numbers.md shows. */
  check(fclose(file) == 0, NULL);

  writeFile("people.TAB",
            "!table\n"
            "!version 300\n"
            "!charset WindowsLatin1\n"
            "\n"
            "Definition Table\n"
            "  Type DBF charset \"WindowsLatin1\"\n"
            "  Fields 2\n"
            "    NAME char (40) ;\n"
            "    PEOPLE decimal (10, 1) ;\n");
  writeFile("world_people.TAB",
            "!table\n"
            "!version 300\n"
            "Open Table \"people\" Hide\n"
            "Open Table \"world\" Hide\n"
            "Create View v As Select NAME, PEOPLE From people, world Where people.NAME = world.GEONAME\n");
}

static void addLegend(ZephMap map, ZephLayer theme, ZephContext context) {
  ZephLegendInfo legend;
  check(CVGetLegendInfo(map, theme, 0, 0, &legend), map);
  strcpy(legend.title, "People");
  strcpy(legend.subtitle, "millions, from people.dbf");
  legend.titleFont.styleBits = ZEPH_FONT_BOLD;
  legend.titleFont.size = 11;
  legend.subtitleFont.size = legend.rowFont.size = 9;
  legend.showCounts = 0; /* the rows without a number count in none */
  legend.rows[0].shown = 1;
  strcpy(legend.rows[0].text, "not in the file");
  CVDrawLegend(map, context, context, 20, HEIGHT - 170, theme, &legend);
}

/* Shows the view as a theme of five ranges, and draws it. */
static void drawView(ZephMap map) {
  static const uint32_t colours[] = {0xF2F0EA, 0xFDE6B8, 0xF7BD7E, 0xE98A5B, 0xC75B4A, 0x8C2F39};
  char view[ZEPH_ALIAS_SIZE];
  check(CVOpenTable(pathOf("world_people.TAB"), view, sizeof view), NULL);

  /* Shown in docs/own-numbers.md. */
  ZephTableInfo info;
  check(CVGetTableInfo("people", ZEPH_TABLE_INFO_ROW_COUNT, &info), NULL);
  printf("people.dbf: %u rows\n", info.rowCount); /* 51 */
  check(CVGetTableInfo(view, ZEPH_TABLE_INFO_ROW_COUNT, &info), NULL);
  printf("%s: %u rows\n", view, info.rowCount); /* 177, those of world, the last table */

  ZephLayer countries;
  check(CVAddLayer(map, view, &countries, 0), map);
  CVCloseTable(view); /* the layer holds it, and the view its tables */

  /* The view's columns count from 1: NAME, PEOPLE. */
  ZephGeoTable geotable = CVgeotable_New();
  CVgeotable_SetTableName(geotable, view);
  check(CVAddCVDataColumn(map, VIEW_PEOPLE, geotable, 2, "people", 0), map);
  CVgeotable_Free(geotable);

  ZephThemeRecord record = {.type = ZEPH_THEME_RANGES, .columns = {VIEW_PEOPLE}, .fromTable = 1};
  record.as.ranges.method = ZEPH_RANGES_NATURAL_BREAKS;
  record.as.ranges.lastEntry = 5;
  check(CVComputeThemeInfo(map, countries, &record), map);
  /* End of what docs/own-numbers.md shows. */
  for (int i = 0; i <= record.as.ranges.lastEntry; i++) {
    record.as.ranges.entries[i].brush = (ZephBrush){.pattern = ZEPH_BRUSH_SOLID, .foreColour = colours[i]};
    record.as.ranges.entries[i].borderPen = (ZephPen){.style = ZEPH_PEN_SOLID, .width = 1, .colour = 0x8A8E86};
  }
  ZephLayer theme;
  check(CVCreateTheme(map, countries, &record, &theme), map);

  ZephCSysParamBlock params = {.units = ZEPH_UNIT_KILOMETRE};
  CVInitDefaultDatumInfo(&params.surface.datum);
  const ZephMapView robinson = {.display = {.projection = ZEPH_PROJ_ROBINSON, .params = params},
                                .rect = {-17000, -6500, 17000, 8700}};
  check(CVSetMapView(map, &robinson, ZEPH_VIEW_DISPLAY_SYSTEM), map);
  check(CVSetMapView(map, &robinson, ZEPH_VIEW_RECT), map);

  const ZephNumberFormat plain = {0, 1, 3, ".", ",", 1};
  CVInitDrawParams(map, 1, &plain, NULL);
  ZephBitmap bitmap = zeph_bitmap_create(WIDTH, HEIGHT, ZEPH_BITMAP_TRUE_COLOUR);
  ZephContext context = zeph_context_create(bitmap);
  zeph_context_clear(context, 0xFFFFFF);
  CVDrawMap(map, context, context, 0, 0, NULL, ZEPH_DRAW_ALL, 1);
  addLegend(map, theme, context);
  check(!CVHasErrors(map), map);
  check(CVExportMapLeadTools(map, bitmap, NULL, pathOf("own-numbers.png"), ZEPH_IMAGE_PNG, 0), map);
  zeph_context_free(context);
  zeph_bitmap_free(bitmap);
  puts(pathOf("own-numbers.png"));
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return EXIT_FAILURE;
  }
  outputFolder = argv[2];

  ZephMap map = CVCreateMap(WIDTH, HEIGHT);
  ZephGeoTable world = makeWorld(map, argv[1]);
  writePeople();
  drawView(map);

  bindAndSave(map, world);
  CVgeotable_Free(world);
  CVDestroyMap(map); /* its layers held the table, which now closes */
  CVCloseTable("world_copy");
  openCopy();
  return EXIT_SUCCESS;
}
