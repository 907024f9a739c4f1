/*
 * Adds, removes, replaces and reads points in the sections of a polyline or region. All sections
 * share one point array, each being a slice given by its first point and count, so growing or
 * shrinking one slice means moving the starts of those behind it. Public functions check position
 * and size first, then edit, then restore the ring's closing point and the section's bounds.
 */
#include "geometry/sections.h"

#include <algorithm>

#include "frame/errors.h"
#include "messages/geometry.h"

namespace zeph {
namespace {

constexpr std::size_t kMinPolylinePoints = 2;
// Counts distinct corners, without the closing point that repeats the first.
constexpr std::size_t kMinRingCorners = 3;

bool isRegion(const MapObject& object) { return object.kind() == ObjType::Region; }

bool hasSection(const MapObject& object, std::size_t section) { return section < object.coords.sections.size(); }

bool hasRoomFor(const MapObject& object, std::size_t sections, std::size_t points) {
  const std::size_t bytes = sections * kSectionHeaderBytes + points * kStoredPointBytes;
  if (object.coords.byteSize() + bytes <= kMaxCoordBlockBytes) return true;
  return fail(isRegion(object) ? msg::RegionTooLarge : msg::PolylineTooLarge);
}

// A ring's range may wrap, so its count is limited by the stored points alone; a polyline's range
// must end at its last point. An empty section has no valid range, even for a count of 0.
bool hasRange(const MapObject& object, std::size_t section, std::size_t index, std::size_t count) {
  if (!hasSection(object, section)) return false;
  const std::size_t stored = object.coords.sections[section].pointCount;
  return index < stored && count <= (isRegion(object) ? stored : stored - index);
}

// Past a ring's closing point a range goes on at the second point, the first being the same as the closing one.
std::size_t wrapped(std::size_t index, std::size_t stored) { return index < stored ? index : index - stored + 1; }

// Gives the section `count` new points, not yet set, before `index`.
void openGap(CoordBlock& coords, ObjectSection& section, std::size_t index, std::size_t count) {
  const std::uint32_t end = section.firstPoint + section.pointCount;
  for (ObjectSection& other : coords.sections) {
    // An empty section starts at its own end and would be moved along with the later ones, hence
    // the exclusion.
    if (&other != &section && other.firstPoint >= end) other.firstPoint += count;
  }
  coords.points.insert(coords.points.begin() + section.firstPoint + index, count, Point32{});
  section.pointCount += count;
}

// The range must lie within the section, as wrapping is resolved by the caller. Sections starting
// behind this one move down by `count`.
void erasePoints(CoordBlock& coords, ObjectSection& section, std::size_t index, std::size_t count) {
  const auto first = coords.points.begin() + section.firstPoint + index;
  coords.points.erase(first, first + count);
  for (ObjectSection& other : coords.sections) {
    if (other.firstPoint > section.firstPoint) other.firstPoint -= count;
  }
  section.pointCount -= count;
}

// With `close` set, `points` must not be empty, since its first point is repeated at the end. The
// checks come before any change, so a refusal leaves the block untouched.
bool appendSection(MapObject& object, std::span<const Point32> points, bool close) {
  CoordBlock& coords = object.coords;
  if (!obj_IsPoly(object) || object.coordsOmitted || coords.sections.size() >= kMaxSections) return false;
  const std::size_t count = points.size() + (close ? 1 : 0);
  if (!hasRoomFor(object, 1, count)) return false;

  const auto firstPoint = static_cast<std::uint32_t>(coords.points.size());
  coords.points.insert(coords.points.end(), points.begin(), points.end());
  if (close) coords.points.push_back(points.front());
  coords.sections.push_back(
      {.firstPoint = firstPoint, .pointCount = static_cast<std::uint32_t>(count), .mbr = rect_Bounds32(points)});
  return true;
}

}  // namespace

bool obj_AddSection(MapObject& object, std::span<const Point32> points) {
  // A single point equals itself at front and back, so its size is checked to have it closed too.
  // No points count as closed, which keeps appendSection from reading a first one.
  const bool open = points.size() == 1 || (!points.empty() && points.front() != points.back());
  return appendSection(object, points, isRegion(object) && open);
}

bool obj_DeleteSection(MapObject& object, std::size_t section) {
  if (!hasSection(object, section)) return false;
  CoordBlock& coords = object.coords;
  // The points go first, while the section's header still tells where they are.
  erasePoints(coords, coords.sections[section], 0, coords.sections[section].pointCount);
  coords.sections.erase(coords.sections.begin() + section);
  return true;
}

bool obj_InsertPoints(MapObject& object, std::size_t section, std::size_t index, std::span<const Point32> points) {
  if (!hasSection(object, section)) return false;
  ObjectSection& header = object.coords.sections[section];
  if (index > header.pointCount) return false;
  if (points.empty()) return true;

  // An empty ring has no closing point yet, so room for one is added to the new points.
  const bool startsRing = isRegion(object) && header.pointCount == 0;
  const std::size_t count = points.size() + (startsRing ? 1 : 0);
  if (!hasRoomFor(object, 0, count)) return false;
  // Inserting at the end of a ring goes before its closing point: with 4 stored points, index 4
  // becomes 3.
  if (isRegion(object) && !startsRing && index == header.pointCount) --index;

  openGap(object.coords, header, index, count);
  // The span is taken after openGap, because inserting into the array may move it.
  const auto stored = object.coords.pointsOf(header);
  std::copy(points.begin(), points.end(), stored.begin() + index);
  // Sets the closing point of a new ring and renews it when the insertion at 0 changed the first
  // point.
  if (isRegion(object)) stored.back() = stored.front();
  header.mbr = rect_Union32(header.mbr, rect_Bounds32(points));
  return true;
}

bool obj_AppendPoints(MapObject& object, std::size_t section, std::size_t index, std::span<const Point32> points) {
  if (points.empty()) return obj_IsPoly(object);
  if (section != object.coords.sections.size()) return obj_InsertPoints(object, section, index, points);
  // A new section has no points to insert between, so 0 is the one index accepted.
  return index == 0 && appendSection(object, points, isRegion(object));
}

bool obj_RemovePoints(MapObject& object, std::size_t section, std::size_t index, std::size_t count) {
  if (!hasRange(object, section, index, count)) return false;
  ObjectSection& header = object.coords.sections[section];
  const std::size_t distinct = header.pointCount - (isRegion(object) ? 1 : 0);
  // Written as a sum because distinct - count could wrap below zero. A ring with 4 distinct
  // corners survives losing 1, as 4 is not less than 1 + 3, but is deleted when it loses 2.
  if (distinct < count + (isRegion(object) ? kMinRingCorners : kMinPolylinePoints)) {
    return obj_DeleteSection(object, section);
  }

  // What a wrapping range takes from the ring's start goes last, so that `index` stays good.
  const std::size_t beforeWrap = std::min(count, distinct - index);
  erasePoints(object.coords, header, index, beforeWrap);
  erasePoints(object.coords, header, 0, count - beforeWrap);
  const auto stored = object.coords.pointsOf(header);
  if (isRegion(object)) stored.back() = stored.front();
  header.mbr = rect_Bounds32(stored);
  return true;
}

bool obj_ReplacePoints(MapObject& object, std::size_t section, std::size_t index, std::span<const Point32> points) {
  if (!hasRange(object, section, index, points.size())) return false;
  ObjectSection& header = object.coords.sections[section];
  const auto stored = object.coords.pointsOf(header);
  for (const Point32 point : points) {
    const std::size_t at = wrapped(index++, stored.size());
    stored[at] = point;
    // The first and closing points are one corner, so writing either sets both.
    if (isRegion(object) && (at == 0 || at + 1 == stored.size())) stored.front() = stored.back() = point;
  }
  // Bounds are recomputed from all the points, since replacing an outer point can shrink them.
  header.mbr = rect_Bounds32(stored);
  return true;
}

bool obj_ReadPoints(const MapObject& object, std::size_t section, std::size_t index, std::span<Point32> out) {
  if (!hasRange(object, section, index, out.size())) return false;
  const auto stored = object.coords.pointsOf(object.coords.sections[section]);
  // A wrapping read passes from the closing point to the second one, so the shared corner is not
  // returned twice in a row.
  for (Point32& point : out) point = stored[wrapped(index++, stored.size())];
  return true;
}

}  // namespace zeph
