// What a legend says, and in which order. It is kept in the theme: the titles, and a label for each entry.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "themes/theme.h"

namespace zeph {

// The samples of a graduated size, as parts of the largest value.
inline constexpr std::array<double, 3> kSampleSizeFactors = {1.0, 0.5, 0.1};

enum class HostTexts : bool { Keep, Replace };

// Writes the titles and the labels. Charts, graduated symbols and dot density get the entries that their rows need.
void leg_Build(Theme& theme, HostTexts hostTexts);

// An item's expression as text, or the name of the column that it is. Empty when it has none.
[[nodiscard]] std::string thm_GetChartItemText(const ThemePart& part, std::size_t item);

// A value of a chart or of a dot, as the legend shows it.
[[nodiscard]] std::string leg_FormatAmount(const Theme& theme, double amount);

// What stands before the text of a row.
enum class Swatch : std::uint8_t { None, Region, Line, Symbol, Dots };
[[nodiscard]] Swatch leg_GetSwatch(const Theme& theme);

// The entries in the order of their rows, shown or not. The one for all others comes last.
[[nodiscard]] std::vector<int> leg_EntriesInRowOrder(const Theme& theme);

}  // namespace zeph
