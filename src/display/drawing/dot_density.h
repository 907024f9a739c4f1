// Filling an area with dots.
#pragma once

#include <cstdint>

#include "csys/converter.h"
#include "display/map/layer_theme.h"
#include "display/styles/draw_state.h"
#include "geometry/map_object.h"

namespace zeph {

// The same seed gives the same dots on every machine, and the host's own generator is left alone.
class DotRandom {
 public:
  static constexpr int kMax = 32767;

  explicit DotRandom(std::uint16_t seed);

  // 0 to kMax.
  int next();

 private:
  std::uint64_t state_;
};

// How many dots stand for the value; none in an object without an area.
[[nodiscard]] std::int32_t draw_DotCount(const MapObject& object, const Value& value, const DotStyle& style);

// Scatters the dots within the object, in the same places for the same row and colour. It gives up on an object that
// fills very little of its bounds, and when the host cancels.
void draw_DotDensity(DrawState& state, const MapObject& object, const CSysConverter& converter, std::int32_t count,
                     const DotStyle& style);

}  // namespace zeph
