/* Binding a host's own rows to the states, and showing them as each type of theme. */
#ifndef THEMES_H
#define THEMES_H

#include <zeph/zeph.h>

/* Reads a file of populations, and matches its rows to the features of a table by their names. */
void bindCensus(ZephMap map, ZephGeoTable features, const char* path);

/* A theme of the census on that table's layer. `type` is a ZEPH_THEME_ value. */
ZephLayer addTheme(ZephMap map, ZephLayer states, uint16_t type);

/* Draws the legend of the map's top layer, if that is a theme, so that it ends at `corner`. */
void drawLegend(ZephMap map, ZephContext context, ZephPoint32 corner);

#endif
