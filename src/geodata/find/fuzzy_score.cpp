#include "geodata/find/fuzzy_score.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "frame/text/strings.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxText = 99;
constexpr std::size_t kMaxWords = 8;
constexpr std::size_t kMaxWordLength = 40;
constexpr int kOrderPenalty = 10;

std::vector<std::string> wordsOf(std::string_view text) {
  std::string upper(text.substr(0, kMaxText));
  for (char& c : upper) c = str_UpperChar(c);
  std::vector<std::string> words;
  std::size_t at = 0;
  while (words.size() < kMaxWords) {
    at = upper.find_first_not_of(" .,;", at);
    if (at == std::string::npos) break;
    const std::size_t end = std::min(upper.find_first_of(" .,;", at), upper.size());
    words.push_back(upper.substr(at, std::min(end - at, kMaxWordLength)));
    at = end;
  }
  return words;
}

// The length of the longest common subsequence, kept as the increasing positions in `b` that end each length.
int commonLength(std::string_view a, std::string_view b) {
  std::vector<std::size_t> ends;
  for (const char c : a) {
    for (std::size_t j = b.size(); j-- > 0;) {
      if (b[j] != c) continue;
      const auto slot = std::ranges::lower_bound(ends, j);
      if (slot == ends.end()) {
        ends.push_back(j);
      } else {
        *slot = j;
      }
    }
  }
  return static_cast<int>(ends.size());
}

}  // namespace

int find_FuzzyScore(std::string_view a, std::string_view b) {
  const std::vector<std::string> first = wordsOf(a);
  const std::vector<std::string> second = wordsOf(b);
  if (first.empty() || second.empty()) return 0;

  std::array<std::array<int, kMaxWords>, kMaxWords> common{};
  for (std::size_t i = 0; i < first.size(); ++i) {
    for (std::size_t j = 0; j < second.size(); ++j) common[i][j] = commonLength(first[i], second[j]);
  }

  // Pairs the words greedily, the best first, the first in reading order among equals. A pair already taken counts
  // as nothing in common, so once nothing is left in common the first pair of all is taken again.
  std::array<std::optional<std::size_t>, kMaxWords> partner{};
  std::array<bool, kMaxWords> rowTaken{}, columnTaken{};
  const auto left = [&](std::size_t i, std::size_t j) { return rowTaken[i] || columnTaken[j] ? 0 : common[i][j]; };
  int sum = 0;
  for (std::size_t round = 0; round < std::min(first.size(), second.size()); ++round) {
    std::pair<std::size_t, std::size_t> best{0, 0};
    for (std::size_t i = 0; i < first.size(); ++i) {
      for (std::size_t j = 0; j < second.size(); ++j) {
        if (left(i, j) > left(best.first, best.second)) best = {i, j};
      }
    }
    sum += left(best.first, best.second);
    partner[best.first] = best.second;
    rowTaken[best.first] = columnTaken[best.second] = true;
  }

  int total = 0;
  for (const auto& word : first) total += static_cast<int>(word.size());
  for (const auto& word : second) total += static_cast<int>(word.size());
  // The share of all their letters that the two texts have in common, each common letter counted in both.
  constexpr int kWhole = 100;  // per cent
  int score = 2 * sum * kWhole / total;

  std::optional<std::size_t> previous;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (!partner[i]) continue;
    if (previous && *partner[i] < *previous) score = std::max(0, score - kOrderPenalty);
    previous = partner[i];
  }
  return score;
}

}  // namespace zeph
