// House numbers: splitting them off a text, and placing them along a street segment.
#include <algorithm>
#include <cstdlib>

#include "csys/coord_sys.h"
#include "csys/distance.h"
#include "frame/text/strings.h"
#include "geodata/find/find.h"
#include "geometry/map_object.h"

namespace zeph {
namespace {

// The distance that offsetToSide asks for between a placed house and the line of its street.
constexpr double kSideOffsetMetres = 10;
constexpr std::int64_t kWhole = 100;  // per cent

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

std::size_t skipWord(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] != ' ') ++at;
  return at;
}

// Works for negative differences too: 3 and 6 give -3, whose remainder -1 is still not 0.
bool sameParity(std::int64_t a, std::int64_t b) { return (a - b) % 2 == 0; }

// Both ends must share the number's parity, so a range with mixed ends, such as 1 to 10, takes no
// house at all. For 101 to 199, 151 is on the side, while 150 is in range but not on the side.
bool onSide(std::int64_t number, const std::int64_t (&range)[2]) {
  return find_InRange(number, range) && sameParity(number, range[0]) && sameParity(number, range[1]);
}

// The differences are taken in 64 bits, because two 32-bit coordinates can lie further apart than
// 32 bits hold. Multiplying before dividing keeps the fraction: a quarter of the way from 100 to
// 300 is 100 + 200 * 25 / 100 = 150.
Point32 along(Point32 from, Point32 to, std::int64_t share, std::int64_t whole) {
  return {static_cast<std::int32_t>(from.x + (std::int64_t{to.x} - from.x) * share / whole),
          static_cast<std::int32_t>(from.y + (std::int64_t{to.y} - from.y) * share / whole)};
}

// The segment of a polyline, counted over all its sections, with the share of the way along it.
std::optional<std::pair<Point32, Point32>> polylineSegment(const MapObject& object, int percentage, Point32& at) {
  // Each segment counts the same, whatever its length, and the gaps between sections count for
  // nothing. With 5 segments, 50 per cent is 250 / 100, so k is 2 with rest 50: the middle of the
  // third segment.
  std::int64_t segments = 0;
  for (const ObjectSection& section : object.coords.sections)
    segments += std::max<std::int64_t>(0, section.pointCount - 1);
  if (segments == 0) return std::nullopt;
  std::int64_t k = segments * percentage / kWhole;
  std::int64_t rest = segments * percentage % kWhole;
  // At 100 per cent k equals the number of segments, one past the last, so the end of the last
  // segment is meant instead.
  if (k >= segments) {
    k = segments - 1;
    rest = kWhole;
  }
  for (const ObjectSection& section : object.coords.sections) {
    const std::int64_t count = std::max<std::int64_t>(0, section.pointCount - 1);
    if (k < count) {
      const auto points = object.coords.pointsOf(section);
      at = along(points[k], points[k + 1], rest, kWhole);
      return std::pair{points[k], points[k + 1]};
    }
    // From here on k counts from the start of the next section.
    k -= count;
  }
  return std::nullopt;
}

// The move is the segment's direction turned by a right angle, (dy, -dx), whichever signs dx and
// dy have: for dx = 100 and dy = 0 it is (0, -100). Side 2 takes the opposite direction, and an
// odd display axis code turns it round once more, so both together cancel out.
Point32 offsetToSide(Point32 at, Point32 from, Point32 to, int side, const CoordSys& csys) {
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  std::int64_t moveY = dx >= 1 ? -std::abs(dx) : std::abs(dx);
  std::int64_t moveX = dy >= 1 ? std::abs(dy) : -std::abs(dy);
  if (side == 2) {
    moveX = -moveX;
    moveY = -moveY;
  }
  if (csys_GetDisplayAxisCode(csys) % 2 == 1) {
    moveX = -moveX;
    moveY = -moveY;
  }
  PointD first = xform_SysIntToProjected(at, csys);
  // The sum is made in doubles, as it may leave the range of 32-bit coordinates.
  PointD second = xform_SysToProjected({at.x + static_cast<double>(moveX), at.y + static_cast<double>(moveY)}, csys);
  // A segment whose ends coincide has no direction to step aside from, so the house stays on the
  // line.
  if (moveX == 0 && moveY == 0) return at;
  // Until now the second point lies as far from the first as the segment is long. The first stays
  // put, and the result is read from the second.
  dist_OffsetPoints(first, second, csys,
                    {.distance = kSideOffsetMetres,
                     .distanceUnit = DistanceUnit::Metre,
                     .pointUnit = csys_GetUnits(csys),
                     .moveBoth = false,
                     .alongX = true});
  return xform_ProjectedToSysInt(second, csys);
}

}  // namespace

bool find_SplitHouseNumber(std::string& text, std::int64_t& number) {
  std::size_t at = skipBlanks(text, 0);
  if (at >= text.size() || !isDigit(text[at])) return false;
  std::int64_t value = 0;
  // Capping after each digit keeps the value small enough that the next multiplication by ten
  // cannot overflow, however many digits follow.
  for (; at < text.size() && isDigit(text[at]); ++at) value = std::min(kMaxHouseNumber, value * 10 + (text[at] - '0'));
  // Letters straight after the digits belong to the number and go with it, up to the next blank:
  // "12A Main St" leaves "Main St", and "12th Street" leaves "Street" with number 12.
  if (at < text.size() && str_IsAlpha(text[at])) {
    at = skipBlanks(text, skipWord(text, at));
  } else {
    at = skipBlanks(text, at);
    if (at < text.size() && text[at] == '-') at = skipBlanks(text, skipWord(text, at + 1));
  }
  // The text is changed only after this test, so "12" or "12A" alone stays whole and can be
  // searched as a name.
  if (at >= text.size()) return false;
  text.erase(0, at);
  number = value;
  return true;
}

bool find_InRange(std::int64_t number, const std::int64_t (&range)[2]) {
  return number >= std::min(range[0], range[1]) && number <= std::max(range[0], range[1]);
}

int find_HouseSide(std::int64_t number, const HouseRanges& ranges) {
  // Tested first, so the second range wins where both would take the number.
  if (onSide(number, ranges.second)) return 2;
  return onSide(number, ranges.first) ? 1 : 0;
}

int find_HousePercentage(std::int64_t number, const HouseRanges& ranges, int side) {
  // Houses keep off the corners: the range runs from 15 to 85 per cent of the segment, a lone number at its middle.
  constexpr std::int64_t kMargin = 15, kSpan = kWhole - 2 * kMargin, kMiddle = 50;
  // Every side but 2 reads the first range, so callers have to settle the side beforehand.
  const auto& range = side == 2 ? ranges.second : ranges.first;
  const std::int64_t d = range[1] - range[0];
  if (d == 0) return kMiddle;
  // Range 100 to 200 puts 120 at 15 + 70 * 20 / 100 = 29 per cent. In the falling range 200 to
  // 100, the same number gives 100 - 29 = 71, since the segment starts at the high end.
  const std::int64_t q = std::abs(kSpan * (number - std::min(range[0], range[1])) / d);
  const std::int64_t percentage = d > 0 ? kMargin + q : kWhole - (kMargin + q);
  // A number outside the range would run past the ends of the segment.
  return static_cast<int>(std::clamp<std::int64_t>(percentage, 0, kWhole));
}

Point32 find_PlaceHouse(const MapObject& object, std::int64_t number, const HouseRanges& ranges, const CoordSys& csys) {
  const int side = find_HouseSide(number, ranges);
  if (side == 0 || (object.kind() != ObjType::Line && object.kind() != ObjType::Polyline)) {
    return obj_GetRefPoint(object);
  }
  const int percentage = find_HousePercentage(number, ranges, side);
  if (object.kind() == ObjType::Line) {
    const Segment32& line = object.line();
    return offsetToSide(along(line.start, line.end, percentage, kWhole), line.start, line.end, side, csys);
  }
  Point32 at{};
  const auto segment = polylineSegment(object, percentage, at);
  if (!segment) return obj_GetRefPoint(object);
  // The side is taken from the one segment that the house falls on, not from the polyline as a
  // whole.
  return offsetToSide(at, segment->first, segment->second, side, csys);
}

}  // namespace zeph
