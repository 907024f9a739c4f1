#include "shapes.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Shown in docs/errors.md. */
void check(int succeeded, ZephMap map) {
  char text[1000] = "";
  if (succeeded) return;
  CVGetErrorText(map, text, sizeof text);
  fprintf(stderr, "demo: failed. %s\n", text);
  exit(EXIT_FAILURE);
}
/* End of what docs/errors.md shows. */

void clearShape(Shape* shape) { shape->sectionCount = shape->pointCount = 0; }

void beginSection(Shape* shape) {
  check(shape->sectionCount < MAX_SECTIONS, NULL);
  shape->sectionSizes[shape->sectionCount++] = 0;
}

void addPoint(Shape* shape, ZephPointD point) {
  check(shape->sectionCount > 0 && shape->pointCount < MAX_POINTS, NULL);
  shape->points[shape->pointCount++] = point;
  shape->sectionSizes[shape->sectionCount - 1]++;
}

void addLine(Shape* shape, ZephPointD from, ZephPointD to) {
  enum { STEPS = 90 };
  for (int i = 0; i <= STEPS; i++) {
    addPoint(shape, (ZephPointD){from.x + (to.x - from.x) * i / STEPS, from.y + (to.y - from.y) * i / STEPS});
  }
}

void parseShape(Shape* shape, const char* text) {
  clearShape(shape);
  /* Each point follows a comma, or the bracket that opens its ring. Zeph finds out by itself which rings are holes. */
  while ((text = strpbrk(text, "(,")) != NULL) {
    const char mark = *text++;
    char* end;
    ZephPointD point;
    point.x = strtod(text, &end);
    if (end == text) continue;
    point.y = strtod(end, &end);
    if (mark == '(') beginSection(shape);
    addPoint(shape, point);
  }
}

/* Zeph's texts are Latin-1, whose upper half takes two bytes in UTF-8. */
static void copyAsLatin1(char* out, const char* utf8) {
  for (const unsigned char* in = (const unsigned char*)utf8; *in; in++) {
    const int isPair = (in[0] & 0xFE) == 0xC2 && in[1];
    *out++ = (char)(isPair ? in[0] << 6 | (in[1] & 0x3F) : in[0]);
    in += isPair;
  }
  *out = '\0';
}

ZephFeature makeFeature(ZephMap map, uint32_t type, const Shape* shape, const char* name) {
  ZephFeature feature = {.type = type};

  /* A feature names its coordinate system by an index that the map gives out. */
  ZephCoordSys lonLat;
  CVInitDefaultCSYS(&lonLat);
  feature.system = CVGetCSysIndex2(map, &lonLat);

  /* Its coordinates are one block: a header for each section, then all the points as integers of that system. */
  uint32_t offset = shape->sectionCount * sizeof(ZephSection);
  feature.blockSize = offset + shape->pointCount * sizeof(ZephPoint32);
  feature.shape.poly.sectionCount = (uint16_t)shape->sectionCount;
  check(CVMemAlloc(feature.blockSize, &feature.block, NULL), map);

  ZephSection* sections = feature.block;
  for (int i = 0; i < shape->sectionCount; i++) {
    sections[i] = (ZephSection){.pointCount = shape->sectionSizes[i], .offset = offset};
    offset += shape->sectionSizes[i] * sizeof(ZephPoint32);
  }
  ZephPoint32* points = (ZephPoint32*)(sections + shape->sectionCount);
  for (int i = 0; i < shape->pointCount; i++) {
    ZephPointD point = shape->points[i];
    CVNumericToSysIndex(map, feature.system, &point);
    CVDoubleToPoint(&point, &points[i]);
  }

  /* The name goes into column 0. */
  check(CVMemAlloc((uint32_t)strlen(name) + 1, &feature.keyValue, NULL), map);
  copyAsLatin1(feature.keyValue, name);
  return feature;
}

void freeFeature(ZephFeature* feature) {
  CVMemFree(&feature->block);
  CVMemFree(&feature->keyValue);
}
