/*
 * Fills the theme's legend with titles and labels, and decides which swatch and row order go with
 * them. Building dispatches on the theme type; charts, graduated symbols and dot density first
 * resize the entries, then label them. All texts pass through one setter, which cuts them to the
 * host's field and can spare those the host gave. Measuring and drawing rely on the result, so a
 * change of type, items or sizes needs a new build before them.
 */
#include "themes/legend/texts.h"

#include <algorithm>
#include <numeric>

#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "language/expressions/writer.h"
#include "messages/themes.h"
#include "tables/registry/registry.h"
#include "themes/charts/sizes.h"
#include "themes/entries/styles.h"
#include "themes/numbers.h"
#include "zeph/legends.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxNumberText = 20;
// One negative and one positive sample for each factor, so 6 for three factors.
constexpr int kSymbolSamples = 2 * kSampleSizeFactors.size();

class TextWriter {
 public:
  TextWriter(Theme& theme, HostTexts hostTexts) : theme_(theme), part_(theme.part), hostTexts_(hostTexts) {}

  void write() {
    switch (theme_.type) {
      case ThemeType::Ranges: writeRanges(); break;
      case ThemeType::IndividualValues: writeValues(); break;
      case ThemeType::BarCharts:
      case ThemeType::PieCharts: writeChartItems(); break;
      case ThemeType::GraduatedSymbols: writeSymbolSamples(); break;
      case ThemeType::DotDensity: writeDotValue(); break;
    }
    set(theme_.legend.title, title(), ZEPH_LEGEND_TITLE_SIZE);
    set(theme_.legend.subtitle, "", ZEPH_LEGEND_TITLE_SIZE);
  }

 private:
  void set(LegendText& target, std::string_view text, std::size_t fieldSize) const {
    // The cut is one below the field size, which leaves room for a closing zero. Assigning the
    // whole target also resets its other members, not just the text.
    if (hostTexts_ == HostTexts::Replace || !target.fromHost) target = {std::string(str_Truncate(text, fieldSize - 1))};
  }

  void setLabel(int entry, std::string_view text) { set(part_.entries[entry].label, text, ZEPH_LEGEND_ROW_SIZE); }

  NumberDisplay entryDisplay() const {
    // num_RangeBoundDigits gives 0 for bounds that are not numbers, and the minimum then applies.
    return {std::max(kMinLegendDigits, num_RangeBoundDigits(part_)), theme_.legend.currency, num_UseExponent(theme_)};
  }

  static std::string numberText(const Value& value, NumberDisplay display) {
    return std::string(str_Truncate(num_FormatValue(value, display), kMaxNumberText));
  }

  std::string title() const {
    // This test must come first, since naming an item's column reads the table.
    if (!part_.table) return {};
    const std::string_view table = tab_DisplayName(*part_.table);
    if (theme_.isChart())
      return res_Format(theme_.type == ThemeType::BarCharts ? msg::LegendBarTitle : msg::LegendPieTitle, table);
    const std::string column = thm_GetChartItemText(part_, 0);
    return column.empty() ? "" : res_Format(msg::LegendTitle, table, column);
  }

  void writeRanges() {
    const NumberDisplay display = entryDisplay();
    // Hosts give the bounds of dates as day numbers.
    const bool dates = thm_GetValueKind(part_) == ValueKind::Date;
    const auto boundText = [&](const Value& bound) {
      return numberText(dates && bound.isNumeric() ? num_DoubleToValue(bound.number(), ValueKind::Date) : bound,
                        display);
    };

    // Entry 0 stands for all other rows; the classes start at 1.
    setLabel(0, res_GetString(msg::LegendAllOthers));
    for (int i = 1; i <= part_.lastEntry(); ++i) {
      std::string text = boundText(part_.entries[i].low);
      setLabel(i, text.append(res_GetString(msg::LegendRangeSeparator)).append(boundText(part_.entries[i].high)));
    }
  }

  void writeValues() {
    const NumberDisplay display = entryDisplay();
    const bool logical = thm_GetValueKind(part_) == ValueKind::Logical;
    const std::string whenTrue = "(" + thm_GetChartItemText(part_, 0) + ")";
    const std::string whenFalse = std::string(res_GetString(msg::LegendNot)) + " " + whenTrue;

    setLabel(0, res_GetString(msg::LegendAllOthers));
    for (int i = 1; i <= part_.lastEntry(); ++i) {
      ThemeRange& entry = part_.entries[i];
      if (logical) {
        // Clearing the label also drops a text that the host gave, before the new one is set.
        entry.label = {};
        setLabel(i, val_ToLogical(entry.low) ? whenTrue : whenFalse);
      } else {
        setLabel(i, num_FormatValue(entry.low, display));
      }
    }
  }

  void writeChartItems() {
    // Makes one entry per item after entry 0, so entry `i` belongs to item `i - 1`.
    thm_SetLastEntry(part_, static_cast<int>(part_.items.size()));
    for (int i = 1; i <= part_.lastEntry(); ++i) {
      setLabel(i, thm_GetChartItemText(part_, i - 1));
      part_.entries[i].shown = true;
    }
  }

  // From the most negative sample to the most positive.
  void writeSymbolSamples() {
    // A copy, so that the change to showNegative below does not reach the theme.
    ChartSettings charts = part_.charts;
    const bool sized = charts.sizeMode != SizeMode::Fixed;
    thm_SetLastEntry(part_, sized ? kSymbolSamples : 1);
    part_.entries[0].shown = false;
    // With a fixed size there is nothing to compare, so a single symbol stands without a text.
    if (!sized) {
      part_.entries[1].styles.symbol = charts.positiveSymbol;
      part_.entries[1].shown = true;
      setLabel(1, "");
      return;
    }

    // The copy always allows negative values, so that the negative samples get their symbols too.
    // The theme's own choice, returned by the exchange, decides only whether they are shown.
    const bool showNegative = std::exchange(charts.showNegative, true);
    const auto setSample = [&](int entry, double value, bool shown) {
      part_.entries[entry].low = Value::ofFloat(value);
      part_.entries[entry].styles.symbol = thm_GraduatedSymbol(charts, value);
      part_.entries[entry].shown = shown;
    };
    int step = 0;
    // Fills the entries from both ends towards the middle. With a largest value of 200, entries 1
    // to 3 become -200, -100 and -20, and entries 6, 5 and 4 become 200, 100 and 20, so the values
    // rise with the index.
    for (const double factor : kSampleSizeFactors) {
      setSample(1 + step, -factor * charts.largestValue, showNegative);
      setSample(kSymbolSamples - step++, factor * charts.largestValue, true);
    }
    // Has to follow the loop, because the digits are worked out from the entries.
    const NumberDisplay display = entryDisplay();
    for (int i = 1; i <= kSymbolSamples; ++i) setLabel(i, numberText(part_.entries[i].low, display));
  }

  void writeDotValue() {
    thm_SetLastEntry(part_, 0);
    setLabel(0, std::string(res_GetString(msg::LegendDotValue)) + leg_FormatAmount(theme_, part_.dots.value));
    part_.entries[0].shown = true;
  }

  Theme& theme_;
  ThemePart& part_;
  HostTexts hostTexts_;
};

}  // namespace

void leg_Build(Theme& theme, HostTexts hostTexts) {
  // Counts belong to rows sorted into classes. Other themes have the choice turned off in the
  // theme itself, so measuring and drawing need no test of their own.
  if (!theme.classifiesRows()) theme.legend.showCounts = false;
  TextWriter(theme, hostTexts).write();
}

std::string thm_GetChartItemText(const ThemePart& part, std::size_t item) {
  const CompiledExpr& expr = part.items[item].expr;
  if (expr.missing()) return {};
  // The part must have a table once the item has an expression. A plain column gives its name,
  // anything else its written form, or an empty text if it cannot be written.
  if (auto column = tab_FindColumnNameByExpr(*part.table, expr)) return std::move(*column);
  return expr_ToText(expr, std::string::npos, {&part.table->id, 1}).value_or(WrittenExpr{}).text;
}

std::string leg_FormatAmount(const Theme& theme, double amount) {
  return num_FormatDouble(amount, {kMinLegendDigits, theme.legend.currency, num_UseExponent(theme)});
}

Swatch leg_GetSwatch(const Theme& theme) {
  if (theme.type == ThemeType::DotDensity) return Swatch::Dots;
  if (theme.type == ThemeType::GraduatedSymbols) return Swatch::Symbol;
  if (theme.isChart() || theme.part.styleKind == StyleKind::ColourOnly) return Swatch::Region;

  switch (thm_GetDominantClass(theme.part)) {
    case ObjectClass::Points: return Swatch::Symbol;
    case ObjectClass::Lines: return Swatch::Line;
    // For other classes of object, only whole styles have a region to show; the rows otherwise go
    // without a swatch.
    default: return theme.part.styleKind == StyleKind::Whole ? Swatch::Region : Swatch::None;
  }
}

std::vector<int> leg_EntriesInRowOrder(const Theme& theme) {
  std::vector<int> entries(theme.part.lastEntry());
  std::iota(entries.begin(), entries.end(), 1);
  // Reversing before entry 0 is added keeps that entry last either way: three classes give 1, 2,
  // 3, 0 or 3, 2, 1, 0.
  if (!theme.legend.ascending) std::reverse(entries.begin(), entries.end());
  if (!theme.hasChartTable()) entries.push_back(0);
  return entries;
}

}  // namespace zeph
