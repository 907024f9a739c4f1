/*
 * Computes end points, bounds and mirrored angles of elliptical arcs, each given by a frame and
 * two angles in tenths of a degree. Bounds and mirroring first bring the angles into a form where
 * the end exceeds the start. The device functions convert two opposite corners of the frame to see
 * which axes flip, and then swap the ends or mirror the angles to match.
 */
#include "geometry/arcs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "csys/converter.h"

namespace zeph {
namespace {

// With 0 <= start < 3600 and start < end <= start + 3600.
ArcAngles unreduced(int start, int end) {
  start = geom_ReduceAngle(start);
  end = geom_ReduceAngle(end);
  // An end that is not past the start is moved on by a turn: 2700 to 900 becomes 2700 to 4500, and
  // equal angles become a full turn.
  return {static_cast<std::int16_t>(start), static_cast<std::int16_t>(end > start ? end : end + kFullTurn)};
}

struct Flips {
  bool x;
  bool y;
};

Flips deviceFlips(const Rect32& frame, const CSysConverter& converter) {
  const Point16 first = xform_SysToDevicePoint16({frame.x1, frame.y1}, converter);
  const Point16 second = xform_SysToDevicePoint16({frame.x2, frame.y2}, converter);
  // The y test is the reverse of the x test: a larger y in the frame is expected to give a smaller
  // device y.
  return {first.x > second.x, first.y < second.y};
}

}  // namespace

int geom_ArcSweep(ArcAngles angles) {
  const int sweep = angles.end - angles.start;
  // An end before the start has passed zero: 2700 to 900 differs by -1800, which reduces to a
  // sweep of 1800.
  return sweep < 0 ? geom_ReduceAngle(sweep) : std::min(sweep, kFullTurn);
}

Segment32 geom_ArcEndPoints(const ArcShape& arc) {
  const Point32 centre = rect_Center32(arc.frame);
  const PointD size = rect_SizeD(rect_Rect32ToD(arc.frame));
  const auto pointAt = [&](int tenths) {
    const double angle = geom_TenthsToRadians(tenths);
    // The angle is applied to a circle that is then stretched to the frame. In a 200 by 100 frame,
    // 450 lies 71 across and 35 up from the centre in y, not on the 45 degree line.
    return rect_PointDTo32(
        {centre.x + std::round(std::cos(angle) * size.x / 2), centre.y + std::round(std::sin(angle) * size.y / 2)});
  };
  return {pointAt(arc.angles.start), pointAt(arc.angles.end)};
}

Rect32 geom_ArcBounds(const ArcShape& arc) {
  const Rect32& frame = arc.frame;
  const Point32 centre = rect_Center32(frame);
  // Element q is the point where an arc leaves quadrant q, at 900, 1800, 2700 and 3600 in turn.
  const std::array<Point32, 4> quadrantExits{
      {{centre.x, frame.y2}, {frame.x1, centre.y}, {centre.x, frame.y1}, {frame.x2, centre.y}}};

  const ArcAngles angles = unreduced(arc.angles.start, arc.angles.end);
  const int first = angles.start / kQuarterTurn;
  const int last = angles.end / kQuarterTurn;
  if (last - first >= 4) return frame;

  const Segment32 ends = geom_ArcEndPoints(arc);
  Rect32 bounds = rect_FromPoints32(ends.start, ends.end);
  // An arc reaches beyond its ends only where it crosses an axis. From 3000 to 900, taken as 4500,
  // the quadrants run from 3 to 5, so exits 3 and 0 are added.
  for (int quadrant = first; quadrant < last; ++quadrant) rect_AddPoint32(bounds, quadrantExits[quadrant % 4]);
  return bounds;
}

ArcAngles geom_MirrorArcAngles(ArcAngles angles, bool flipX, bool flipY) {
  const auto mirrored = [&](int angle) {
    if (flipX) angle = kHalfTurn - angle;
    return flipY ? kFullTurn - angle : angle;
  };
  // One flip reverses the direction of travel, so start and end change places: 0 to 900 flipped in
  // x becomes 900 to 1800. Two flips amount to a half turn and keep the order.
  if (flipX != flipY) std::swap(angles.start, angles.end);
  return unreduced(mirrored(angles.start), mirrored(angles.end));
}

bool geom_ArcMirrored(const Rect32& frame, const CSysConverter& converter) {
  const Flips flips = deviceFlips(frame, converter);
  return flips.x != flips.y;
}

std::pair<Point16, Point16> geom_ArcEndPointsDevice(const ArcShape& arc, const CSysConverter& converter) {
  Segment32 ends = geom_ArcEndPoints(arc);
  if (geom_ArcMirrored(arc.frame, converter)) std::swap(ends.start, ends.end);
  return {xform_SysToDevicePoint16(ends.start, converter), xform_SysToDevicePoint16(ends.end, converter)};
}

ArcAngles geom_ArcAnglesMirrorDevice(const ArcShape& arc, const CSysConverter& converter) {
  const Flips flips = deviceFlips(arc.frame, converter);
  return geom_MirrorArcAngles(arc.angles, flips.x, flips.y);
}

// Here the end is reduced too, so it may be smaller than the start, unlike in the result of
// geom_ArcAnglesMirrorDevice.
ArcAngles geom_ArcAnglesDevice(const ArcShape& arc, const CSysConverter& converter) {
  const ArcAngles angles = geom_ArcAnglesMirrorDevice(arc, converter);
  return {angles.start, static_cast<std::int16_t>(geom_ReduceAngle(angles.end))};
}

}  // namespace zeph
