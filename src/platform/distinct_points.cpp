/*
 * Copies points while leaving out those equal to the one just before them, either narrowed to 16
 * bits up to the first point out of bounds, or clamped. Both public functions choose at run time
 * between a plain loop and an AVX2 form, which takes four points at a time and hands the remainder
 * to the plain loop. A point is compared with its predecessor in the source, kept or not, and by
 * its unclamped numbers. The count of kept points never passes the count of points read, so both
 * forms can write first and decide afterwards.
 */
#include "platform/distinct_points.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zeph {
namespace {

bool differ(ZephPoint32 a, ZephPoint32 b) { return ((a.x ^ b.x) | (a.y ^ b.y)) != 0; }
bool differ(DevicePoint a, DevicePoint b) { return ((a.x ^ b.x) | (a.y ^ b.y)) != 0; }

bool within(ZephPoint32 p, const ZephRect32& bounds) {
  return p.x >= bounds.x1 && p.x <= bounds.x2 && p.y >= bounds.y1 && p.y <= bounds.y2;
}

// Each point is written, and the count moves past it only when it is kept.
DistinctRun narrowDistinctPlain(std::span<const ZephPoint32> points, const ZephRect32& bounds, ZephPoint32 previous,
                                ZephPoint16* out) {
  DistinctRun run = {0, 0};
  for (; run.taken < points.size() && within(points[run.taken], bounds); ++run.taken) {
    const ZephPoint32 point = points[run.taken];
    // A repeat is written too, and the next point overwrites it. With previous (1,1) and points
    // (1,1), (2,2), (2,2), (3,3), slot 0 ends as (2,2) and slot 1 as (3,3): taken 4, kept 2.
    out[run.kept] = {static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y)};
    run.kept += differ(point, previous) ? 1 : 0;
    previous = point;
  }
  return run;
}

std::size_t clampDistinctPlain(std::span<const DevicePoint> points, DevicePoint previous, std::int32_t low,
                               std::int32_t high, DevicePoint* out) {
  std::size_t count = 0;
  for (const DevicePoint point : points) {
    out[count] = {std::clamp(point.x, low, high), std::clamp(point.y, low, high)};
    // The test uses the unclamped points, so with limits 0..100 the points (150,5) and (200,5)
    // both stay, each as (100,5).
    count += differ(point, previous) ? 1 : 0;
    previous = point;
  }
  return count;
}

#if defined(__x86_64__)

// For each set of the four lanes that are kept, the shuffle that moves them to the front in order. A lane holds one
// point: 4 bytes of a 16-bit one, 2 numbers of a 32-bit one.
template <int kLaneUnits, int kUnitsPerVector>
constexpr auto compaction() {
  std::array<std::array<std::uint8_t, kUnitsPerVector>, 16> table{};
  for (std::size_t kept = 0; kept < table.size(); ++kept) {
    std::size_t next = 0;
    for (int lane = 0; lane < 4; ++lane) {
      if ((kept >> lane & 1) == 0) continue;
      for (int unit = 0; unit < kLaneUnits; ++unit) {
        // With 4 units to a lane, kept = 0b1010 gives 4 5 6 7 12 13 14 15. The entries after those
        // stay 0 and only fill scratch space.
        table[kept][next++] = static_cast<std::uint8_t>(lane * kLaneUnits + unit);
      }
    }
  }
  return table;
}

bool hasWideRegisters() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

// Compiled for AVX2 whatever the rest of the build targets, so it may run only after
// hasWideRegisters() has said yes.
[[gnu::target("avx2")]] DistinctRun narrowDistinctWide(std::span<const ZephPoint32> points, const ZephRect32& bounds,
                                                       ZephPoint32 previous, ZephPoint16* out) {
  static constexpr auto kCompaction = compaction<4, 16>();
  const __m256i lowest = _mm256_set1_epi64x(std::bit_cast<long long>(ZephPoint32{bounds.x1, bounds.y1}));
  const __m256i highest = _mm256_set1_epi64x(std::bit_cast<long long>(ZephPoint32{bounds.x2, bounds.y2}));
  // Lays a point out as the packed vector does, x in the low half and y in the high one. The
  // unsigned cast keeps the sign bits of a negative x out of y.
  const auto narrowed = [](ZephPoint32 p) { return static_cast<int>(static_cast<std::uint16_t>(p.x) | p.y << 16); };
  __m128i before = _mm_set_epi32(narrowed(previous), 0, 0, 0);
  DistinctRun run = {0, 0};
  for (; run.taken + 4 <= points.size(); run.taken += 4) {
    const __m256i wide = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&points[run.taken]));
    const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(lowest, wide), _mm256_cmpgt_epi32(wide, highest));
    // One point outside ends the wide loop for its whole group. The plain loop then goes through
    // that group again and takes the points ahead of the one outside.
    if (_mm256_testz_si256(outside, outside) == 0) break;
    // Saturating is narrowing, for numbers that fit.
    const __m128i four = _mm_packs_epi32(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1));
    // Lane 0 gets the last lane of `before`, lanes 1 to 3 the first three points of this group.
    // That is why `before` starts with `previous` in its top lane.
    const __m128i previousOfEach = _mm_alignr_epi8(four, before, 12);
    const unsigned repeats = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, previousOfEach)));
    // For A B B C after an A, repeats is 0b0101 and kept 0b1010, so B and C move to the front.
    const unsigned kept = ~repeats & 0xF;
    const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kCompaction[kept].data()));
    // Stores four points even when fewer are kept. It stays inside `out` because run.kept <=
    // run.taken and run.taken + 4 <= points.size().
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + run.kept), _mm_shuffle_epi8(four, order));
    run.kept += std::popcount(kept);
    before = four;
  }
  // If no group was taken, the caller's `previous` still holds, and there is no point before the
  // first to read.
  if (run.taken > 0) previous = points[run.taken - 1];
  const DistinctRun rest = narrowDistinctPlain(points.subspan(run.taken), bounds, previous, out + run.kept);
  return {run.taken + rest.taken, run.kept + rest.kept};
}

[[gnu::target("avx2")]] std::size_t clampDistinctWide(std::span<const DevicePoint> points, DevicePoint previous,
                                                      std::int32_t low, std::int32_t high, DevicePoint* out) {
  static constexpr auto kCompaction = compaction<2, 8>();
  const __m256i lowest = _mm256_set1_epi32(low);
  const __m256i highest = _mm256_set1_epi32(high);
  __m256i before = _mm256_set1_epi64x(std::bit_cast<long long>(previous));
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 4 <= points.size(); i += 4) {
    const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&points[i]));
    // The last point of the four before, then the first three of these.
    const __m256i previousOfEach =
        _mm256_blend_epi32(_mm256_permute4x64_epi64(four, 0x90), _mm256_permute4x64_epi64(before, 0xFF), 0x03);
    const unsigned repeats = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(four, previousOfEach)));
    const unsigned kept = ~repeats & 0xF;
    const __m256i clamped = _mm256_min_epi32(_mm256_max_epi32(four, lowest), highest);
    // The permutation wants its indices as 32-bit numbers, so the eight table bytes are widened.
    const __m256i order =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kCompaction[kept].data())));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count), _mm256_permutevar8x32_epi32(clamped, order));
    count += std::popcount(kept);
    before = four;
  }
  if (i > 0) previous = points[i - 1];
  return count + clampDistinctPlain(points.subspan(i), previous, low, high, out + count);
}

#endif

}  // namespace

DistinctRun pts_NarrowDistinctWithin(std::span<const ZephPoint32> points, const ZephRect32& bounds,
                                     ZephPoint32 previous, ZephPoint16* out) {
#if defined(__x86_64__)
  if (hasWideRegisters()) return narrowDistinctWide(points, bounds, previous, out);
#endif
  return narrowDistinctPlain(points, bounds, previous, out);
}

std::size_t pts_ClampDistinct(std::span<const DevicePoint> points, std::int32_t low, std::int32_t high,
                              DevicePoint* out) {
  if (points.empty()) return 0;
  // The first point has no predecessor and is kept unconditionally. The rest is compared with its
  // unclamped form.
  out[0] = {std::clamp(points[0].x, low, high), std::clamp(points[0].y, low, high)};
  const auto rest = points.subspan(1);
#if defined(__x86_64__)
  if (hasWideRegisters()) return 1 + clampDistinctWide(rest, points[0], low, high, out + 1);
#endif
  return 1 + clampDistinctPlain(rest, points[0], low, high, out + 1);
}

}  // namespace zeph
