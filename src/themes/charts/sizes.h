// How large charts and graduated symbols are. Pixels are those of the current resolution.
#pragma once

#include <cstdint>

#include "themes/theme.h"

namespace zeph {

struct MapInstance;

// ---- From values to sizes

// The length of a full bar or the diameter of a full pie, and the width of all bars, in the view of the reference.
[[nodiscard]] int thm_ChartSizePixels(const ChartSettings& charts);
[[nodiscard]] int thm_BarWidthPixels(const ChartSettings& charts);

// Of one bar in a row whose values add up to `total`; negative for a negative value.
[[nodiscard]] int thm_BarLength(const ChartSettings& charts, double total, double value);

[[nodiscard]] int thm_PieRadius(const ChartSettings& charts, double total);

// The symbol for a value, in its size.
[[nodiscard]] SymbolStyle thm_GraduatedSymbol(const ChartSettings& charts, double value);

// ---- The values

// Of an item in the current row. Nothing when it is the exclusion value, or no number.
[[nodiscard]] std::optional<double> thm_GetItemValue(const ThemePart& part, const ThemeChartItem& item);

// Pies and stacked bars show a row's sum, in which a negative value counts as 0.
[[nodiscard]] bool thm_AddsUpItems(const Theme& theme);

struct ValueExtremes {
  double smallest = 0;
  double largest = 0;
};

// Over the theme's rows: of their sums, or else of their single values. Both are 0 when there is no value.
[[nodiscard]] std::optional<ValueExtremes> thm_ComputeChartExtremes(const Theme& theme);

// ---- Following the view

[[nodiscard]] SizeReference thm_GetViewReference(const MapInstance& map);

// How much larger than their settings say the charts are in a view; 1 when either has no scale.
[[nodiscard]] double thm_GetSizeFactor(const ChartSettings& charts, const SizeReference& view);

// Restates the sizes for another view, or in another unit.
void thm_SetSizeReference(ChartSettings& charts, const SizeReference& view);
void thm_ConvertSizeUnits(ChartSettings& charts, DistanceUnit unit);

}  // namespace zeph
