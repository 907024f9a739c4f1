/*
 * Turns values into bar lengths, pie radii and symbol sizes, and restates chart sizes when the
 * view or the unit changes. Bars and pies take their share of the full size from shareOfFullSize,
 * while symbols follow a rule of their own. The extremes come from the same item values, summed or
 * single, that the type of chart shows.
 */
#include "themes/charts/sizes.h"

#include <algorithm>
#include <cmath>

#include "display/map/map_instance.h"
#include "frame/numeric.h"
#include "frame/styles/device_resolution.h"
#include "themes/entries/rows.h"

namespace zeph {
namespace {

// A little more than the square root, because the eye underrates large areas.
constexpr double kAreaExponent = 0.571;

// Keeps the logarithm of the largest value away from 0.
constexpr double kLeastLogarithmBase = 1.1;

constexpr int kMinSymbolSize = 2;
constexpr SymbolStyle kHiddenNegativeSymbol = {.code = 54, .size = kMinSymbolSize};

int toPixels(double size, DistanceUnit unit, int dotsPerInch) {
  return util_RoundClamp16(unit_Convert(DistanceUnit::Inch, size, unit) * dotsPerInch);
}

// The part of the full size that a chart of this value has. `largest` is what a value is divided by.
double shareOfFullSize(const ChartSettings& charts, double value, double largest) {
  if (value <= 0) return 0;
  // A value of 100 with a largest of 10000 gets 2 / 4, or half the size. Values below 1 have a
  // negative logarithm and are raised to 0.
  if (charts.scaling == SizeScaling::Logarithmic)
    return std::max(0.0, std::log10(value) / std::log10(std::max(largest, kLeastLogarithmBase)));
  if (largest <= 0) return 0;
  // A quarter of the largest value gets 0.25 of the size when linear, and about 0.45 otherwise.
  return charts.scaling == SizeScaling::Linear ? value / largest : std::pow(value / largest, kAreaExponent);
}

int symbolSize(const ChartSettings& charts, double value) {
  double share = charts.largestValue == 0 ? 0 : std::abs(value / charts.largestValue);
  if (charts.sizeMode == SizeMode::Fixed) {
    share = 1;
  } else if (charts.scaling == SizeScaling::SquareRoot) {
    share = std::pow(share, kAreaExponent);
  } else if (charts.scaling == SizeScaling::Logarithmic && share > 0) {
    // Each tenfold fall in value halves the size: a share of 0.01 becomes 0.25. A share of 0 has
    // no logarithm and is left to the lower limit below.
    share = std::exp2(std::log10(share));
  }
  return std::clamp<int>(util_Round32(charts.positiveSymbol.size * share), kMinSymbolSize, kMaxSymbolSize);
}

}  // namespace

int thm_ChartSizePixels(const ChartSettings& charts) {
  return toPixels(charts.size, charts.sizeUnit, dev_GetResolution().y);
}

int thm_BarWidthPixels(const ChartSettings& charts) {
  return toPixels(charts.barWidth, charts.sizeUnit, dev_GetResolution().x);
}

int thm_BarLength(const ChartSettings& charts, double total, double value) {
  const double full = thm_ChartSizePixels(charts);
  if (charts.sizeMode == SizeMode::ByValue && !charts.stacked) {
    // The share is 0 for a negative value, so it is taken from the magnitude and the sign is put
    // back afterwards.
    const double length = full * shareOfFullSize(charts, std::abs(value), charts.largestValue);
    return util_RoundClamp16(std::copysign(length, value));
  }
  // Here the bars divide one length among them, and the share shrinks them all alike. With a full
  // size of 100, a share of 0.25 and a total of 50, a value of 10 gets 5 pixels.
  const double share = charts.sizeMode == SizeMode::ByValue ? shareOfFullSize(charts, total, charts.largestValue) : 1;
  return total > 0 ? util_RoundClamp16(full * value * share / total) : 0;
}

int thm_PieRadius(const ChartSettings& charts, double total) {
  const double full = thm_ChartSizePixels(charts) / 2.0;
  if (charts.sizeMode == SizeMode::Fixed) return util_RoundClamp16(full);
  // Without a positive largest value, linear and square root scaling would give every pie a radius
  // of 0.
  const double largest = charts.largestValue > 0 ? charts.largestValue : 1;
  return util_RoundClamp16(full * shareOfFullSize(charts, total, largest));
}

SymbolStyle thm_GraduatedSymbol(const ChartSettings& charts, double value) {
  if (value < 0 && !charts.showNegative) return kHiddenNegativeSymbol;
  SymbolStyle symbol = value < 0 ? charts.negativeSymbol : charts.positiveSymbol;
  // The size rests on the positive symbol and the magnitude of the value, so -50 and 50 come out
  // equally large.
  symbol.size = static_cast<std::uint16_t>(symbolSize(charts, value));
  return symbol;
}

std::optional<double> thm_GetItemValue(const ThemePart& part, const ThemeChartItem& item) {
  const std::optional<double> value = thm_EvaluateNumber(item.expr);
  // The tolerance is absolute. For numbers of magnitude 1 or more, only the identical double
  // matches.
  const bool excluded = value && part.exclusion && part.exclusion->isNumeric() &&
                        std::abs(*value - part.exclusion->number()) < std::numeric_limits<double>::epsilon();
  return excluded ? std::nullopt : value;
}

bool thm_AddsUpItems(const Theme& theme) {
  return theme.type == ThemeType::PieCharts || (theme.type == ThemeType::BarCharts && theme.part.charts.stacked);
}

std::optional<ValueExtremes> thm_ComputeChartExtremes(const Theme& theme) {
  std::optional<ValueExtremes> found;
  const auto note = [&](double value) {
    // The first value sets both ends, so that an initial 0 cannot pass for an extreme.
    if (!found) found = {value, value};
    found = {std::min(found->smallest, value), std::max(found->largest, value)};
  };

  const bool sums = thm_AddsUpItems(theme);
  const bool walked = thm_ForEachRow(theme.part, [&](RowId) {
    double sum = 0;
    for (const ThemeChartItem& item : theme.part.items) {
      const std::optional<double> value = thm_GetItemValue(theme.part, item);
      if (value && !sums) note(*value);
      // Items of 5, -3 and 2 add up to 7. A row without any usable value still counts, with a sum
      // of 0.
      sum += std::max(0.0, value.value_or(0));
    }
    if (sums) note(sum);
  });
  if (!walked) return std::nullopt;
  return found.value_or(ValueExtremes{});
}

SizeReference thm_GetViewReference(const MapInstance& map) {
  return {map.view.scale, map.view.distanceFormat.units, map.paperUnit};
}

double thm_GetSizeFactor(const ChartSettings& charts, const SizeReference& view) {
  const SizeReference& own = charts.reference;
  // The chart's own scale in the units of the view. With 10 kilometres to the inch and a view in
  // centimetres, it is 10 / 2.54, or about 3.94. A view at half that scale number draws the charts
  // twice as large.
  const double ownScale =
      unit_Convert(view.groundUnit, own.scale, own.groundUnit) / unit_Convert(view.paperUnit, 1, own.paperUnit);
  return ownScale > 0 && view.scale > 0 ? ownScale / view.scale : 1;
}

void thm_SetSizeReference(ChartSettings& charts, const SizeReference& view) {
  // Must be worked out before the reference is replaced, since it compares the old reference with
  // the new view.
  const double factor = thm_GetSizeFactor(charts, view);
  charts.size *= factor;
  charts.barWidth *= factor;
  charts.reference = view;
}

void thm_ConvertSizeUnits(ChartSettings& charts, DistanceUnit unit) {
  charts.size = unit_Convert(unit, charts.size, charts.sizeUnit);
  charts.barWidth = unit_Convert(unit, charts.barWidth, charts.sizeUnit);
  // Changed last, because both conversions read the old unit.
  charts.sizeUnit = unit;
}

}  // namespace zeph
