/* Buffers and measures in a plane of the host's own, in metres. The build compiles it. */
#include <zeph/zeph.h>

/* The area in square metres of what lies within 10 m of a square of 100 m by 100 m, on a plane that holds x and y from
 * 0 to 10 km; -1 on failure. */
double bufferedSquare(ZephMap map);

double bufferedSquare(ZephMap map) {
  const ZephPointD corners[] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}};
  enum { CORNERS = sizeof corners / sizeof corners[0] };
  double area = -1;
  /* Shown in docs/coordinate-systems.md. */
  ZephCSysParms plane = {.projection = ZEPH_PROJ_PLANE, .bounds = {0, 0, 10000, 10000}, .hasBounds = 1};
  plane.params.surface.plane = (ZephPlaneInfo){
      .units = ZEPH_UNIT_METRE, .axisCode = ZEPH_AXES_RIGHT_UP, .displayAxisCode = ZEPH_AXES_RIGHT_UP, .keepAspect = 1};
  const int16_t system = CVGetCSysIndex(map, &plane);
  const ZephCoordSys* stored = CVGetCSysFromIndex(map, system); /* null for ZEPH_NO_SYSTEM */
  if (!stored) return -1;

  ZephFeature square = {.type = ZEPH_FEATURE_REGION, .system = system, .shape.poly.sectionCount = 1};
  square.blockSize = sizeof(ZephSection) + CORNERS * sizeof(ZephPoint32);
  if (!CVMemAlloc(square.blockSize, &square.block, NULL)) return -1;
  ZephSection* section = square.block;
  *section = (ZephSection){.pointCount = CORNERS, .offset = sizeof(ZephSection)};
  ZephPoint32* points = (ZephPoint32*)(section + 1);
  for (int i = 0; i < CORNERS; i++) { /* from metres to the integers that the system stores */
    const ZephPointD at = {corners[i].x * stored->scale.x + stored->offset.x,
                           corners[i].y * stored->scale.y + stored->offset.y};
    CVDoubleToPoint(&at, &points[i]);
  }

  ZephFeature buffer = {.system = system}; /* the result comes in the system that it names */
  if (CVBufferObject(map, &square, &buffer, 10, ZEPH_UNIT_METRE, 72) &&
      !CVGetObjArea(map, &buffer, ZEPH_UNIT_SQUARE_METRE, &area)) {
    area = -1;
  }
  CVMemFree(&buffer.block);
  CVMemFree(&square.block);
  /* End of what docs/coordinate-systems.md shows. */
  return area;
}
