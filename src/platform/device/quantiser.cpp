/*
 * Reduces a picture's colours to a palette. The constructor counts the distinct colours, splits
 * them into groups, gives each group one palette entry, and then sorts the colours so that
 * indexOf() can search them.
 */
#include "platform/device/quantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/device/bitmap.h"

namespace zeph {
namespace {

using Entry = Quantiser::Entry;

constexpr std::size_t kMaxColours = 256;

// Channel 0 is blue, 1 green and 2 red.
int channel(Rgb colour, int which) { return static_cast<int>(colour >> (8 * which) & 0xFF); }

// Counts whole runs, so a flat stretch of a row costs one table access.
std::vector<Entry> countColours(const Bitmap& picture) {
  std::unordered_map<Rgb, std::uint32_t> counts;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width();) {
      const Rgb colour = picture.pixel(x, y);
      const int runStart = x;
      while (x < picture.width() && picture.pixel(x, y) == colour) ++x;
      counts[colour] += x - runStart;
    }
  }
  std::vector<Entry> entries;
  entries.reserve(counts.size());
  for (const auto& [colour, count] : counts) entries.push_back({colour, count});
  return entries;
}

// Colours that will share a palette entry.
struct Group {
  // Needs at least one entry, since the sums are divided by the pixel count. The error is the sum
  // of squares less mean² times pixels: 10 and 20, once each, give 500 - 225 * 2 = 50.
  explicit Group(std::span<Entry> members) : entries(members) {
    std::array<double, 3> squares = {};
    for (const Entry& entry : entries) {
      pixels += entry.count;
      for (int c = 0; c < 3; ++c) {
        const double value = channel(entry.colour, c);
        mean[c] += value * entry.count;
        squares[c] += value * value * entry.count;
      }
    }
    for (int c = 0; c < 3; ++c) {
      mean[c] /= pixels;
      const double error = squares[c] - mean[c] * mean[c] * pixels;
      // A single colour keeps error 0, whatever rounding leaves behind.
      if (entries.size() > 1 && error > worstError) {
        worstError = error;
        worstChannel = c;
      }
    }
  }

  // A colour with more than half the pixels is returned unchanged; otherwise the rounded mean
  // stands in.
  Rgb representative() const {
    for (const Entry& entry : entries) {
      if (entry.count > pixels / 2) return entry.colour;
    }
    const auto rounded = [&](int c) { return static_cast<int>(std::lround(mean[c])); };
    return rgb_Make(rounded(2), rounded(1), rounded(0));
  }

  std::span<Entry> entries;
  double pixels = 0;
  std::array<double, 3> mean = {};
  double worstError = 0;  // the squared error along the worst channel; 0 for a single colour
  int worstChannel = 0;
};

std::vector<Group> splitIntoGroups(std::span<Entry> entries) {
  std::vector<Group> groups = {Group(entries)};
  while (groups.size() < kMaxColours) {
    Group& worst = *std::max_element(groups.begin(), groups.end(),
                                     [](const Group& a, const Group& b) { return a.worstError < b.worstError; });
    const std::span<Entry> members = worst.entries;
    // Reorders the entries in place, so the groups remain separate stretches of one array.
    const auto upper = std::partition(members.begin(), members.end(), [&](const Entry& entry) {
      return channel(entry.colour, worst.worstChannel) <= worst.mean[worst.worstChannel];
    });
    // An empty side means the worst group cannot be split, as when each group is down to one
    // colour.
    if (upper == members.begin() || upper == members.end()) break;
    worst = Group({members.begin(), upper});
    // Appending may move the vector and leave `worst` dangling, so it comes last.
    groups.emplace_back(std::span(upper, members.end()));
  }
  return groups;
}

}  // namespace

Quantiser::Quantiser(const Bitmap& picture) : entries_(countColours(picture)) {
  // An empty picture gets an empty palette; a group of nothing would divide by zero.
  if (entries_.empty()) return;
  for (const Group& group : splitIntoGroups(entries_)) {
    // At most 256 groups exist, so the index fits a byte.
    for (Entry& entry : group.entries) entry.index = static_cast<std::uint8_t>(palette_.size());
    palette_.push_back(group.representative());
  }
  // Sorting has to wait until the groups, which are views into entries_, are done with.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.colour < b.colour; });
}

std::uint8_t Quantiser::indexOf(Rgb colour) {
  // Neighbouring pixels often match, so the last hit is tried before the binary search.
  if (entries_[lastFound_].colour != colour) {
    const auto found =
        std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.colour < colour; });
    lastFound_ = found - entries_.begin();
  }
  return entries_[lastFound_].index;
}

}  // namespace zeph
