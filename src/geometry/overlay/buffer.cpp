#include "geometry/overlay/buffer.h"

#include <cmath>

#include "frame/errors.h"
#include "geometry/outline.h"
#include "geometry/overlay/arrangement.h"
#include "geometry/overlay/band.h"
#include "geometry/overlay/objects.h"
#include "messages/runtime.h"

namespace zeph {
namespace {

using namespace overlay;

using Rings = std::optional<std::vector<Path>>;

bool isDot(const SweptEllipse& ellipse) { return ellipse.dx == 0 && ellipse.dy == 0; }

Rings bufferLine(const Path& line, const SweptEllipse& ellipse) {
  const std::span<const Point32> points = line;
  if (line.empty()) return std::vector<Path>{};
  if (!isDot(ellipse)) return bandAround({&points, 1}, ellipse);

  Path outAndBack = line;
  outAndBack.insert(outAndBack.end(), line.rbegin() + 1, line.rend());
  return std::vector<Path>{outAndBack};
}

Rings bufferArea(Lines rings, const SweptEllipse& ellipse, BufferWay way) {
  const Rings band = bandAround(rings, ellipse);
  if (!band) return std::nullopt;

  Operands operands;
  operands.addRings(rings);
  operands.beginSecond();
  for (const Path& ring : *band) operands.addPath(ring, true);
  const FaceRule grown = [](Winding w) { return w.first % 2 != 0 || w.second > 0; };
  const FaceRule shrunk = [](Winding w) { return w.first % 2 != 0 && w.second <= 0; };
  return Arrangement(operands).rings(way == BufferWay::Outward ? grown : shrunk);
}

Rings bufferFrame(const Rect32& frame, const SweptEllipse& ellipse, BufferWay way) {
  const Quad32 corners = rect_Corners32(frame);
  const Path ring{corners[0], corners[1], corners[2], corners[3], corners[0]};
  const std::span<const Point32> points = ring;
  return isDot(ellipse) ? std::vector<Path>{ring} : bufferArea({&points, 1}, ellipse, way);
}

Rings bufferEllipse(const Rect32& frame, const SweptEllipse& ellipse, BufferWay way) {
  const PointD size = rect_SizeD(rect_Rect32ToD(frame));
  const double sign = way == BufferWay::Outward ? 1 : -1;
  const SweptEllipse resized{std::trunc(size.x / 2) + sign * ellipse.dx, std::trunc(size.y / 2) + sign * ellipse.dy,
                             ellipse.pointsPerTurn};
  if (resized.dx < 0 || resized.dy < 0) return std::vector<Path>{};
  return std::vector<Path>{ringAround(rect_Center32(frame), resized)};
}

Rings bufferRings(const MapObject& object, const SweptEllipse& ellipse, BufferWay way) {
  switch (object.kind()) {
    case ObjType::Point: return std::vector<Path>{ringAround(object.point().position, ellipse)};
    case ObjType::Line: return bufferLine({object.line().start, object.line().end}, ellipse);
    case ObjType::Arc: return bufferLine(obj_CurvePoints(object, std::max(ellipse.pointsPerTurn, 2)), ellipse);
    case ObjType::Polyline: return bandAround(Outline(object).lines(), ellipse);
    case ObjType::Region: return bufferArea(Outline(object).lines(), ellipse, way);
    case ObjType::Ellipse: return bufferEllipse(object.mbr, ellipse, way);
    default: return bufferFrame(object.mbr, ellipse, way);
  }
}

}  // namespace

std::optional<MapObject> buf_BufferObject(const MapObject& object, std::int32_t dx, std::int32_t dy, int pointsPerTurn,
                                          BufferWay way) {
  if (object.kind() < ObjType::Point || object.kind() > ObjType::Frame) return std::nullopt;
  if (pointsPerTurn <= 0) return fail(msg::InvalidArgument, "number of segments per circle");

  const SweptEllipse ellipse{std::fabs(dx), std::fabs(dy), pointsPerTurn};
  if (obj_IsPoly(object) && isDot(ellipse)) return object;
  return objectFrom(bufferRings(object, ellipse, way), ObjType::Region, object);
}

}  // namespace zeph
