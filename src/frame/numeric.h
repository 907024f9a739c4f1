// Rounding and integer arithmetic that cannot overflow.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zeph {

// Integer coordinates lie within plus and minus this.
inline constexpr int32_t kCoordinateLimit = 1'000'000'000;

// The nearest value that the narrower type holds.
template <typename Integer>
constexpr Integer util_Saturate(int64_t n) {
  using Limits = std::numeric_limits<Integer>;
  return static_cast<Integer>(std::clamp<int64_t>(n, Limits::min(), Limits::max()));
}

// Rounds half away from zero, clamping to the 32-bit range. Not-a-number gives 0.
constexpr int32_t util_Round32(double x) {
  if (x > 0) return static_cast<int32_t>(std::min(x, double{INT32_MAX}) + 0.5);
  return x < 0 ? static_cast<int32_t>(std::max(x, double{INT32_MIN}) - 0.5) : 0;
}

// The low 16 bits of util_Round32.
constexpr int16_t util_Round16(double x) { return static_cast<int16_t>(util_Round32(x)); }

constexpr int16_t util_RoundClamp16(double x) { return util_Saturate<int16_t>(util_Round32(x)); }

// The nearest multiple of `step`, halves going up; x itself for step 0.
inline double util_RoundToMultiple(double x, double step) {
  return step == 0 ? x : std::floor((x + step / 2) / step) * step;
}

// The nearest multiple of 10^-decimals: the value that a decimal column and its index key hold.
inline double util_RoundToDecimals(double x, int decimals) {
  return util_RoundToMultiple(x, std::pow(10.0, -decimals));
}

constexpr int32_t util_AddSat32(int32_t a, int32_t b) { return util_Saturate<int32_t>(int64_t{a} + b); }

// a + b, kept within the range of coordinates.
constexpr int32_t util_AddClamped(int32_t a, int32_t b) {
  return std::clamp(util_AddSat32(a, b), -kCoordinateLimit, kCoordinateLimit);
}

// (a * b + c / 2) / c, the division truncating; 0 for c = 0.
constexpr int32_t util_MulDivRound(int32_t a, int32_t b, int32_t c) {
  return c == 0 ? 0 : util_Saturate<int32_t>((int64_t{a} * b + c / 2) / c);
}

// a / b rounded half away from zero; a itself for b = 0.
constexpr int32_t util_DivRound(int32_t a, int32_t b) {
  if (b == 0) return a;
  const int64_t half = (a < 0) == (b < 0) ? b / 2 : -(b / 2);
  return util_Saturate<int32_t>((a + half) / b);
}

constexpr int util_Sign(int32_t n) { return static_cast<int>(n > 0) - static_cast<int>(n < 0); }

// How alike two 0xRRGGBB colours are: 1000 when equal, 0 for black against white.
constexpr int util_ColourSimilarity(uint32_t a, uint32_t b) {
  constexpr int kSameColour = 1000;
  constexpr int kChannelMax = 0xFF;
  constexpr int kFarthest = 3 * kChannelMax * kChannelMax;  // squared, over the three channels
  int distance = 0;
  for (const int shift : {0, 8, 16}) {
    const int step = static_cast<int>((a >> shift) & kChannelMax) - static_cast<int>((b >> shift) & kChannelMax);
    distance += step * step;
  }
  return kSameColour - distance * kSameColour / kFarthest;
}

}  // namespace zeph
