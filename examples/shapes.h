/* Gathering longitudes and latitudes into the polylines and regions that Zeph takes. */
#ifndef SHAPES_H
#define SHAPES_H

#include <zeph/zeph.h>

enum { MAX_SECTIONS = 1000, MAX_POINTS = 20000 };

/* The parts of one polyline, or the rings of one region. */
typedef struct Shape {
  int sectionCount;
  int pointCount;
  uint32_t sectionSizes[MAX_SECTIONS];
  ZephPointD points[MAX_POINTS];
} Shape;

/* Ends the program with the library's own words, unless a call has succeeded. */
void check(int succeeded, ZephMap map);

void clearShape(Shape* shape);
void beginSection(Shape* shape);
void addPoint(Shape* shape, ZephPointD point);

/* Adds a line in short steps, so that it can bend with the projection. */
void addLine(Shape* shape, ZephPointD from, ZephPointD to);

/* Replaces the shape by a MULTIPOLYGON in well-known text. */
void parseShape(Shape* shape, const char* text);

/* A polyline or a region (ZEPH_FEATURE_POLYLINE or ZEPH_FEATURE_REGION), as yet without a style: a point is not made
 * from a shape. `name` is UTF-8. Release it with freeFeature. */
ZephFeature makeFeature(ZephMap map, uint32_t type, const Shape* shape, const char* name);
void freeFeature(ZephFeature* feature);

#endif
