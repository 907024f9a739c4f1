/* Moving shapes into the half-world either side of a central meridian, where a map centred there draws them. */
#ifndef HALF_WORLD_H
#define HALF_WORLD_H

#include "shapes.h"

/* Gives every ring of a region longitudes from `centre` - 180 to `centre` + 180. A ring that the meridian opposite
 * `centre` crosses is cut there into two, one at each edge of the map, and a ring around a pole is closed along that
 * meridian: a ring whose longitudes, taken the short way from each point to the next, go once round the world. */
void moveIntoHalfWorld(Shape* shape, double centre);

/* Joins the pieces of a region that meet along a stretch of their borders, as those of a ring that its file cut at 180
 * degrees do on a map centred on the Pacific, so that its border pen draws no line between them. The region gets a
 * new block, and its old one is freed. */
void joinPieces(ZephMap map, ZephFeature* region);

#endif
