/*
 * Turns a value into a number of dots and scatters them over an object by rejection: points are
 * picked at random in its bounds and those outside the object are thrown away. The count is worked
 * out first and handed to the scattering, which seeds its own generator from row and colour, so a
 * redraw repeats the pattern.
 */
#include "display/drawing/dot_density.h"

#include "display/drawing/draw_object.h"
#include "frame/cancel.h"
#include "frame/error_store.h"
#include "frame/values/convert.h"
#include "geometry/relations/containment.h"

namespace zeph {
namespace {

// Both ends can come up: for 100 to 300 a random 0 gives 100 and 32767 gives 300. The span is
// taken in 64 bits because two 32-bit coordinates can lie further apart than 32 bits hold.
std::int32_t between(std::int32_t low, std::int32_t high, DotRandom& random) {
  return static_cast<std::int32_t>(low + random.next() * (std::int64_t{high} - low) / DotRandom::kMax);
}

std::optional<double> asNumber(const Value& value) {
  if (value.isNumeric()) return value.number();
  const DiscardErrors noDotsIsNoError;
  return val_ToFloat(value);
}

}  // namespace

DotRandom::DotRandom(std::uint16_t seed) : state_(seed) {}

// SplitMix64: neighbouring seeds, as the rows of a table give, have nothing in common.
int DotRandom::next() {
  std::uint64_t bits = state_ += 0x9E3779B97F4A7C15;
  bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
  // The top 15 of the 64 bits remain, which is exactly 0 to 32767.
  return static_cast<int>(bits >> 49);
}

std::int32_t draw_DotCount(const MapObject& object, const Value& value, const DotStyle& style) {
  if (!obj_HasBrush(object) || !(style.value > 0)) return 0;
  // With 100 to a dot, 1200 gives 12 dots. A value that is no number counts as 0, and a negative
  // one is raised to 0.
  return static_cast<std::int32_t>(clampNumber(asNumber(value).value_or(0) / style.value, 0, INT32_MAX));
}

void draw_DotDensity(DrawState& state, const MapObject& object, const CSysConverter& converter, std::int32_t count,
                     const DotStyle& style) {
  constexpr std::int64_t kAttemptsPerDot = 100;
  constexpr std::int64_t kAttemptsPerPoll = 64;
  gdi_SetPen(state, kNullPen);
  gdi_SetBrush(state, {.pattern = kBrushSolid, .foreColour = style.colour, .backColour = kWhite});

  DotRandom random(static_cast<std::uint16_t>(object.user + style.colour));
  const Rect32& bounds = object.mbr;
  for (std::int64_t placed = 0, attempts = 0; placed < count; ++attempts) {
    // Braces evaluate from left to right, so x takes the first number and y the second. As
    // arguments of a function their order would be open, and the pattern with it.
    const Point32 point = {between(bounds.x1, bounds.x2, random), between(bounds.y1, bounds.y2, random)};
    if (obj_PointInObject(point, object)) {
      draw_PointMarker(state, point, converter, style.small);
      ++placed;
    }
    // With nothing placed it ends once attempts reaches 101; each dot placed allows 100 more.
    if (attempts > (placed + 1) * kAttemptsPerDot) return;
    if (attempts % kAttemptsPerPoll == 0 && map_PollCancel()) return;
  }
}

}  // namespace zeph
