#include "themes/ranges/number_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace zeph {
namespace {

constexpr int kDigitBits = 11;
constexpr std::size_t kDigitValues = std::size_t{1} << kDigitBits;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
// Below this a comparison sort is as quick.
constexpr std::size_t kFewNumbers = 4096;

// Keys that order as the numbers do: negative numbers have all their bits turned, positive ones only the sign.
std::uint64_t keyOf(double number) {
  const auto bits = std::bit_cast<std::uint64_t>(number);
  return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

double numberOf(std::uint64_t key) { return std::bit_cast<double>((key & kSignBit) != 0 ? key & ~kSignBit : ~key); }

std::size_t digitOf(std::uint64_t key, int digit) { return (key >> (digit * kDigitBits)) & (kDigitValues - 1); }

}  // namespace

void rng_SortNumbers(std::vector<double>& numbers) {
  if (numbers.size() < kFewNumbers) {
    std::ranges::sort(numbers);
    return;
  }

  std::vector<std::uint64_t> keys(numbers.size());
  std::vector<std::array<std::size_t, kDigitValues>> counts(kDigits);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    keys[i] = keyOf(numbers[i]);
    for (int digit = 0; digit < kDigits; ++digit) ++counts[digit][digitOf(keys[i], digit)];
  }

  // From the lowest digit up, each pass keeps the order of the keys that share its digit.
  std::vector<std::uint64_t> sorted(keys.size());
  for (int digit = 0; digit < kDigits; ++digit) {
    std::array<std::size_t, kDigitValues>& starts = counts[digit];
    if (std::ranges::find(starts, keys.size()) != starts.end()) continue;  // every key has the same digit
    std::size_t start = 0;
    for (std::size_t& count : starts) start += std::exchange(count, start);
    for (const std::uint64_t key : keys) sorted[starts[digitOf(key, digit)]++] = key;
    keys.swap(sorted);
  }
  std::ranges::transform(keys, numbers.begin(), numberOf);
}

}  // namespace zeph
