/* Zeph takes longitudes as they are stored and does not reduce them by whole turns: a map centred on 150 degrees east
 * shows 30 degrees west to 330 degrees east, and a point stored at -100 lies beyond its western edge. A table made for
 * such a map keeps its longitudes in that range, and these functions put them there. */
#include "half_world.h"

#include <string.h>

typedef struct Ring {
  int count;
  ZephPointD points[MAX_POINTS];
} Ring;

static Shape moved;
static Ring coast, unwrapped, piece, scratch;

static void push(Ring* ring, double x, double y) {
  check(ring->count < MAX_POINTS, NULL);
  ring->points[ring->count++] = (ZephPointD){x, y};
}

/* From one longitude to the next, the short way round. */
static double eastward(double from, double to) {
  double step = to - from;
  while (step > 180) step -= 360;
  while (step <= -180) step += 360;
  return step;
}

static double intoRange(double longitude, double west) {
  while (longitude < west) longitude += 360;
  while (longitude >= west + 360) longitude -= 360;
  return longitude;
}

static double magnitude(double value) { return value < 0 ? -value : value; }

/* The point `i` places after `start` on a closed ring kept without its last point. */
static ZephPointD around(const Ring* ring, int start, int i) { return ring->points[(start + i) % ring->count]; }

/* The points of a closed ring on the kept side of the meridian x, with those where its edges cross it. */
static void clip(const Ring* in, double x, int keepEast, Ring* out) {
  out->count = 0;
  for (int i = 1; i < in->count; i++) {
    const ZephPointD a = in->points[i - 1], b = in->points[i];
    const int aKept = keepEast ? a.x >= x : a.x <= x, bKept = keepEast ? b.x >= x : b.x <= x;
    if (aKept != bKept) push(out, x, a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y));
    if (bKept) push(out, b.x, b.y);
  }
  if (out->count > 0) push(out, out->points[0].x, out->points[0].y);
}

static void addRing(const Ring* ring, double shift) {
  if (ring->count < 4) return;
  beginSection(&moved);
  for (int i = 0; i < ring->count; i++) addPoint(&moved, (ZephPointD){ring->points[i].x + shift, ring->points[i].y});
}

/* A ring that goes once round a pole, as tables keep one: along the coast, and back along the poles' own points. It
 * starts again where the coast crosses the western edge, and closes along both edges and the pole. */
static void addRingAroundPole(const ZephPointD* points, int count, double west) {
  double pole = 0;
  coast.count = 0;
  for (int i = 0; i + 1 < count; i++) {
    if (magnitude(points[i].y) < 90) {
      push(&coast, points[i].x, points[i].y);
    } else {
      pole = points[i].y;
    }
  }
  int start = 0;
  while (start < coast.count && magnitude(intoRange(around(&coast, start, 0).x, west) -
                                          intoRange(around(&coast, start, coast.count - 1).x, west)) < 180) {
    start++;
  }
  unwrapped.count = 0;
  push(&unwrapped, intoRange(around(&coast, start, 0).x, west), around(&coast, start, 0).y);
  for (int i = 1; i < coast.count; i++) {
    const ZephPointD point = around(&coast, start, i);
    push(&unwrapped, unwrapped.points[i - 1].x + eastward(around(&coast, start, i - 1).x, point.x), point.y);
  }
  const ZephPointD last = unwrapped.points[unwrapped.count - 1], first = around(&coast, start, 0);
  const double step = eastward(around(&coast, start, coast.count - 1).x, first.x);
  const double end = step > 0 ? west + 360 : west, begin = step > 0 ? west : west + 360;
  const double crossing = last.y + (end - last.x) / step * (first.y - last.y);
  if (pole == 0) pole = crossing < 0 ? -90 : 90;

  piece.count = 0;
  push(&piece, begin, crossing);
  for (int i = 0; i < unwrapped.count; i++) push(&piece, unwrapped.points[i].x, unwrapped.points[i].y);
  push(&piece, end, crossing);
  push(&piece, end, pole);
  push(&piece, begin, pole);
  push(&piece, begin, crossing);
  addRing(&piece, 0);
}

/* Any other ring: unwrapped from its first point, then cut into the turns of the world that it reaches. */
static void addOrdinaryRing(const ZephPointD* points, int count, double west) {
  unwrapped.count = 0;
  push(&unwrapped, intoRange(points[0].x, west), points[0].y);
  for (int i = 1; i < count; i++) {
    push(&unwrapped, unwrapped.points[i - 1].x + eastward(points[i - 1].x, points[i].x), points[i].y);
  }
  double low = unwrapped.points[0].x, high = low;
  for (int i = 0; i < count; i++) {
    if (unwrapped.points[i].x < low) low = unwrapped.points[i].x;
    if (unwrapped.points[i].x > high) high = unwrapped.points[i].x;
  }
  for (double edge = low - (intoRange(low, west) - west); edge < high; edge += 360) {
    clip(&unwrapped, edge, 1, &scratch);
    clip(&scratch, edge + 360, 0, &piece);
    addRing(&piece, west - edge);
  }
}

void moveIntoHalfWorld(Shape* shape, double centre) {
  const double west = centre - 180;
  clearShape(&moved);
  const ZephPointD* ring = shape->points;
  for (int section = 0; section < shape->sectionCount; section++) {
    const int count = (int)shape->sectionSizes[section];
    double turn = 0;
    for (int i = 1; i < count; i++) turn += eastward(ring[i - 1].x, ring[i].x);
    if (magnitude(turn) > 180) {
      addRingAroundPole(ring, count, west);
    } else {
      addOrdinaryRing(ring, count, west);
    }
    ring += count;
  }
  memcpy(shape, &moved, sizeof moved);
}

void joinPieces(ZephMap map, ZephFeature* region) {
  if (region->shape.poly.sectionCount < 2) return;
  /* Shown in docs/coordinate-systems.md. */
  ZephFeature joined = *region; /* the union comes in the region's system, and keeps its styles */
  check(CVCombineObjects(map, ZEPH_OVERLAY_UNION, region, region, &joined), map);
  joined.keyValue = region->keyValue; /* a result comes without a key */
  CVMemFree(&region->block);
  *region = joined;
  /* End of what docs/coordinate-systems.md shows. */
}
