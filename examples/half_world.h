/* Moving shapes into the half-world either side of a central meridian, where a map centred there draws them. */
#ifndef HALF_WORLD_H
#define HALF_WORLD_H

#include "shapes.h"

/* Gives every ring of a region longitudes from `centre` - 180 to `centre` + 180. A ring that the meridian opposite
 * `centre` crosses is cut there into two, one at each edge of the map, and a ring around a pole is closed along that
 * meridian. */
void moveIntoHalfWorld(Shape* shape, double centre);

#endif
