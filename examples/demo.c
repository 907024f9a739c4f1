/* Draws maps with Zeph: the world in the Robinson projection, and the United States in that of Albers with themes.
 *
 *   zeph_demo DATA_FOLDER OUTPUT_FOLDER
 *
 * It makes tables from the text files of the first folder, and leaves them in the second with the pictures. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zeph/zeph.h>

#include "geoset.h"
#include "half_world.h"
#include "shapes.h"
#include "themes.h"

/* Zeph draws without anti-aliasing, so the maps are drawn ZOOM times too large and then shrunk. */
enum { WIDTH = 1400, HEIGHT = 740, ZOOM = 3, DPI = 96 * ZOOM };

enum { PAPER = 0xFFFFFF, SEA = 0xD5E6F0, GRID = 0xB4CCDC, BORDER = 0x7C8078, INK = 0x30343A };
static const uint32_t LAND[] = {0xF4EFDC, 0xDDE6C8, 0xEBE0C0, 0xCFDDC4, 0xE6E6DA, 0xF0E4D4};
enum { LAND_COLOURS = sizeof LAND / sizeof LAND[0] };

static const char* dataFolder;
static const char* outputFolder;
static Shape shape;

static const char* pathOf(const char* folder, const char* name) {
  static char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  return path;
}

/* ---- Making layers */

static ZephLayer showOnTop(ZephMap map, const char* table) {
  ZephLayer layer;
  check(CVAddLayer(map, table, &layer, 0), map);
  CVMoveLayer(map, layer, NULL);
  CVCloseTable(table); /* The layer keeps it open for as long as it needs it. */
  return layer;
}

/* Creates a table in longitude and latitude with a column of names, and shows it. */
static ZephLayer newLayer(ZephMap map, const char* table) {
  check(CVCreateTable(pathOf(outputFolder, table), 50, NULL, NULL), map);
  return showOnTop(map, table);
}

static ZephPen pen(int tenthsOfPoint, uint32_t colour) {
  return (ZephPen){.style = ZEPH_PEN_SOLID, .width = ZEPH_PEN_FIRST_POINT_WIDTH + tenthsOfPoint, .colour = colour};
}

static ZephBrush brush(uint32_t colour) { return (ZephBrush){.pattern = ZEPH_BRUSH_SOLID, .foreColour = colour}; }

static void addFeature(ZephMap map, ZephLayer layer, ZephFeature feature) {
  check(CVLayerAddObject(map, layer, &feature) != 0, map);
  freeFeature(&feature);
}

/* A colour that none of the region's neighbours in the layer has, if there is one. */
static uint32_t freeColour(ZephMap map, ZephLayer layer, ZephFeature* region) {
  static int turn;
  int taken[LAND_COLOURS] = {0};
  /* Shown in docs/features.md. */
  ZephRowList rows = CVLayerSearchWithinFeature(map, layer, region, ZEPH_SEARCH_INTERSECTS);
  ZephRowEnumerator walk;
  for (int32_t row = CVListEnumerate(&rows, 1, &walk); row != ZEPH_NO_ROW; row = CVListEnumerate(&rows, 0, &walk)) {
    ZephFeature neighbour;
    check(CVLayerGetObject(map, layer, row, &neighbour), map);
    for (int i = 0; i < LAND_COLOURS; i++) taken[i] |= LAND[i] == neighbour.brush.foreColour;
    freeFeature(&neighbour);
  }
  CVMemFree(&rows);
  /* End of what docs/features.md shows. */

  for (int tries = 0; tries < LAND_COLOURS; tries++) {
    turn = (turn + 1) % LAND_COLOURS;
    if (!taken[turn]) break;
  }
  return LAND[turn];
}

/* Adds the regions in a file whose lines hold an id, a name and a shape. Without a `fill`, neighbours differ. The files
 * are made for maps centred on Greenwich; for another `centre` their longitudes are moved into that map's half-world,
 * and the pieces that meet there joined. */
static void addRegions(ZephMap map, ZephLayer layer, const char* fileName, uint32_t fill, double centre) {
  static char line[1 << 18];
  FILE* file = fopen(pathOf(dataFolder, fileName), "r");
  if (!file) perror(fileName);
  check(file && fgets(line, sizeof line, file), NULL);

  while (fgets(line, sizeof line, file)) {
    const char* name = strtok(line + strcspn(line, "\t"), "\t");
    const char* text = strtok(NULL, "\t");
    check(text != NULL, NULL);
    parseShape(&shape, text);
    if (centre != 0) moveIntoHalfWorld(&shape, centre);

    ZephFeature region = makeFeature(map, ZEPH_FEATURE_REGION, &shape, name);
    if (centre != 0) joinPieces(map, &region);
    region.pen = pen(5, BORDER);
    region.brush = brush(fill ? fill : freeColour(map, layer, &region));
    addFeature(map, layer, region);
  }
  fclose(file);
}

static ZephLayer loadRegions(ZephMap map, const char* table, const char* fileName) {
  ZephLayer layer = newLayer(map, table);
  addRegions(map, layer, fileName, 0, 0);
  return layer;
}

static ZephFeature gridLine(ZephMap map, ZephPointD from, ZephPointD to) {
  clearShape(&shape);
  beginSection(&shape);
  addLine(&shape, from, to);
  ZephFeature line = makeFeature(map, ZEPH_FEATURE_POLYLINE, &shape, "");
  line.pen = pen(5, GRID);
  return line;
}

/* The sea and a grid of 30 degrees, for a map centred on the meridian `centre`. */
static void addSeaAndGrid(ZephMap map, int centre) {
  const int west = centre - 180, east = centre + 180;
  clearShape(&shape);
  beginSection(&shape);
  addLine(&shape, (ZephPointD){west, -90}, (ZephPointD){west, 90});
  addLine(&shape, (ZephPointD){east, 90}, (ZephPointD){east, -90});
  ZephFeature sea = makeFeature(map, ZEPH_FEATURE_REGION, &shape, "Sea");
  sea.pen = pen(8, GRID);
  sea.brush = brush(SEA);
  addFeature(map, newLayer(map, "sea"), sea);

  ZephLayer grid = newLayer(map, "grid");
  for (int x = west + 30; x < east; x += 30)
    addFeature(map, grid, gridLine(map, (ZephPointD){x, -90}, (ZephPointD){x, 90}));
  for (int y = -60; y < 90; y += 30) addFeature(map, grid, gridLine(map, (ZephPointD){west, y}, (ZephPointD){east, y}));
}

/* ---- Showing them */

/* Shown in docs/labels.md. */
/* Names the features, as far as the names fit without touching. */
static void showLabels(ZephMap map, ZephLayer layer, int16_t points) {
  const ZephLayerInfo info = {
      .autoLabel = 1,
      .labelPosition = ZEPH_LABEL_CENTRE,
      .labelFont = {.face = "Arial", .size = points, .halo = 1, .foreColour = INK, .backColour = PAPER}};
  check(CVSetLabelInfo(map, layer, ZEPH_LABEL_INFO_AUTOMATIC | ZEPH_LABEL_INFO_POSITION | ZEPH_LABEL_INFO_FONT, &info),
        map);
}
/* End of what docs/labels.md shows. */

static ZephMap newMap(void) {
  ZephMap map = CVCreateMap(WIDTH * ZOOM, HEIGHT * ZOOM);
  check(map != NULL, NULL);
  CVSetMapResolution(map, DPI, DPI);

  /* A highlight flips the bits that its colour lacks, which turns these pale fills orange. */
  const ZephSelectionTools highlight = {.brush = brush(0xFFBF7F)};
  CVSetSelectionDrawTools(map, &highlight);
  return map;
}

/* Shown in docs/maps.md. */
/* Projects the map, and shows a rectangle of the projection's kilometres. */
static void setView(ZephMap map, uint16_t projection, ZephCSysParamBlock params, ZephRectD rect) {
  params.units = ZEPH_UNIT_KILOMETRE;
  CVInitDefaultDatumInfo(&params.surface.datum);
  const ZephMapView view = {.display = {.projection = projection, .params = params}, .rect = rect};
  check(CVSetMapView(map, &view, ZEPH_VIEW_DISPLAY_SYSTEM), map);
  check(CVSetMapView(map, &view, ZEPH_VIEW_RECT), map);
}
/* End of what docs/maps.md shows. */

/* The mean colour of the square of ZOOM by ZOOM pixels that begins at `corner`. */
static uint32_t meanColour(const uint32_t* corner) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t sum = 0;
    for (int i = 0; i < ZOOM * ZOOM; i++) sum += corner[i / ZOOM * WIDTH * ZOOM + i % ZOOM] >> shift & 0xFF;
    colour |= sum / (ZOOM * ZOOM) << shift;
  }
  return colour;
}

static void savePicture(ZephMap map, const char* fileName) {
  static uint32_t large[HEIGHT * ZOOM][WIDTH * ZOOM];
  static uint32_t small[HEIGHT][WIDTH];

  ZephBitmap canvas = zeph_bitmap_wrap(large[0], WIDTH * ZOOM, HEIGHT * ZOOM, sizeof large[0]);
  ZephContext context = zeph_context_create(canvas);
  zeph_context_set_resolution(context, DPI, DPI);
  zeph_context_clear(context, PAPER);
  CVDrawMap(map, context, context, 0, 0, NULL, ZEPH_DRAW_ALL, 1);
  drawLegend(map, context, (ZephPoint32){(WIDTH - 30) * ZOOM, (HEIGHT - 50) * ZOOM});
  check(!CVHasErrors(map), map);
  zeph_context_free(context);
  zeph_bitmap_free(canvas);

  for (int y = 0; y < HEIGHT; y++) {
    for (int x = 0; x < WIDTH; x++) small[y][x] = meanColour(&large[y * ZOOM][x * ZOOM]);
  }
  ZephBitmap picture = zeph_bitmap_wrap(small[0], WIDTH, HEIGHT, sizeof small[0]);
  check(CVExportMapLeadTools(map, picture, NULL, pathOf(outputFolder, fileName), ZEPH_IMAGE_PNG, 0), map);
  zeph_bitmap_free(picture);
  puts(pathOf(outputFolder, fileName));
}

/* ---- The maps */

/* Makes the tables of the world, and a geoset that says how they are shown. */
static void saveWorld(void) {
  ZephMap map = newMap();
  addSeaAndGrid(map, 0);
  showLabels(map, loadRegions(map, "countries", "countries-coarse.tsv"), 7);
  setView(map, ZEPH_PROJ_ROBINSON, (ZephCSysParamBlock){.values = {0}}, (ZephRectD){-17400, -8900, 17400, 8900});
  saveGeoset(map, "The world", pathOf(outputFolder, "world.gst"));
  CVDestroyMap(map);
}

/* The world as its geoset has it, with the countries on the equator selected. */
static void drawWorld(void) {
  ZephMap map = newMap();
  loadGeoset(map, pathOf(outputFolder, "world.gst"));
  ZephLayer countries;
  check(CVFindLayerByName(map, "countries", &countries), map);

  ZephFeature equator = gridLine(map, (ZephPointD){-180, 0}, (ZephPointD){180, 0});
  ZephRowList rows = CVLayerSearchWithinFeature(map, countries, &equator, ZEPH_SEARCH_INTERSECTS);
  check(CVAddListToSelection(map, countries, rows, ZEPH_SELECT_NEW), map);
  CVMemFree(&rows);
  freeFeature(&equator);

  savePicture(map, "world.png");
  CVDestroyMap(map);
}

/* The United States, with the states selected whose middles lie within 400 miles of Denver. */
static void drawStates(void) {
  ZephMap map = newMap();
  showLabels(map, loadRegions(map, "states", "us-states.tsv"), 10);
  setView(map, ZEPH_PROJ_ALBERS, (ZephCSysParamBlock){.values = {-96, 23, 29.5, 45.5}},
          (ZephRectD){-2450, 180, 2350, 3260});

  ZephPointD denver = {-104.99, 39.74};
  CVNumericToSys(map, &denver);
  check(CVSelectWithinDistance(map, (int32_t)denver.x, (int32_t)denver.y, 400, ZEPH_UNIT_MILE, ZEPH_SELECT_NEW), map);

  savePicture(map, "states.png");
  CVDestroyMap(map);
}

/* Shown in docs/coordinate-systems.md. */
/* The world centred on the Pacific. Its table keeps the longitudes of that map, from 30 degrees west to 330 east. */
static void drawPacific(void) {
  enum { CENTRE = 150 };
  ZephMap map = newMap();
  addSeaAndGrid(map, CENTRE);
  ZephLayer countries = newLayer(map, "pacific");
  addRegions(map, countries, "countries-coarse.tsv", 0, CENTRE);
  showLabels(map, countries, 7);
  setView(map, ZEPH_PROJ_ROBINSON, (ZephCSysParamBlock){.values = {CENTRE}}, (ZephRectD){-17400, -8900, 17400, 8900});
  savePicture(map, "pacific.png");
  CVDestroyMap(map);
}
/* End of what docs/coordinate-systems.md shows. */

/* Their population, as each type of theme. */
static void drawThemes(void) {
  static const char* const pictures[] = {"theme-ranges.png",  "theme-bars.png", "theme-pies.png",
                                         "theme-symbols.png", "theme-dots.png", "theme-values.png"};
  ZephMap map = newMap();
  /* Rows are matched through an index of the names, which a table has when it is made for binding. */
  /* Shown in docs/binding.md. */
  remove(pathOf(outputFolder, "census.TAB"));
  ZephGeoTable features = CVBindByCoordinates(map, pathOf(outputFolder, "census.TAB"), "States", -1, 50);
  check(features != NULL, map);
  /* End of what docs/binding.md shows. */
  ZephLayer states = showOnTop(map, "census");
  addRegions(map, states, "us-states.tsv", 0xF4F1E8, 0);
  setView(map, ZEPH_PROJ_ALBERS, (ZephCSysParamBlock){.values = {-96, 23, 29.5, 45.5}},
          (ZephRectD){-2400, 180, 2950, 3260});

  bindCensus(map, features, pathOf(dataFolder, "us-population.tsv"));
  CVgeotable_Free(features);
  for (uint16_t type = ZEPH_THEME_RANGES; type <= ZEPH_THEME_VALUES; type++) {
    ZephLayer theme = addTheme(map, states, type);
    savePicture(map, pictures[type]);
    CVRemoveLayer(map, theme, NULL, NULL);
  }
  CVDestroyMap(map);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return EXIT_FAILURE;
  }
  dataFolder = argv[1];
  outputFolder = argv[2];

  saveWorld();
  drawWorld();
  drawStates();
  drawPacific();
  drawThemes();
  return EXIT_SUCCESS;
}
