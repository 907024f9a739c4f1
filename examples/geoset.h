/* Between maps and geosets. Zeph only reads and writes the file: applying it to a map is the host's work. */
#ifndef GEOSET_H
#define GEOSET_H

#include <zeph/zeph.h>

/* Saves the view and the layers that show a table. Themes and selections are no part of a geoset. */
void saveGeoset(ZephMap map, const char* name, const char* path);

/* Gives an empty map the layers and the view of a geoset. */
void loadGeoset(ZephMap map, const char* path);

#endif
