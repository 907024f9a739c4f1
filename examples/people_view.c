/* A theme of the view that joins the host's dBASE file to the countries. */
#include <stdio.h>
#include <string.h>

#include "people.h"
#include "shapes.h"

/* The id under which the map knows the column that it themes. */
enum { VIEW_PEOPLE = 3 };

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
  CVDrawLegend(map, context, context, 20, MAP_HEIGHT - 170, theme, &legend);
}

/* Shows the view as a theme of five ranges, and draws it. */
void drawView(ZephMap map) {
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
  ZephBitmap bitmap = zeph_bitmap_create(MAP_WIDTH, MAP_HEIGHT, ZEPH_BITMAP_TRUE_COLOUR);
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
