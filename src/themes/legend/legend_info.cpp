/*
 * Carries legend settings between a theme and the host's LegendInfo record, and measures or draws
 * from that record. leg_GetInfo fills the record with default texts, fonts and flags.
 * leg_MeasureInfo writes a record back into the theme before it measures, and leg_DrawAt depends
 * on that, calling it first and then drawing from the changed theme. Number formats are set from
 * the map before texts are built or measured.
 */
#include "themes/legend/legend_info.h"

#include "display/binding/bound_columns.h"
#include "display/styles/exported_styles.h"
#include "frame/styles/default_styles.h"
#include "frame/text/strings.h"
#include "messages/themes.h"
#include "platform/scope_exit.h"
#include "tables/registry/registry.h"
#include "themes/charts/sizes.h"
#include "themes/legend/legend.h"
#include "themes/legend/swatches.h"
#include "themes/legend/texts.h"

namespace zeph {
namespace {

// Keeps one place for the terminator: a field of 8 takes at most 7 characters.
template <std::size_t Size>
void putText(char (&field)[Size], std::string_view text) {
  str_CopyN(field, str_Truncate(text, Size - 1));
}

// Copies the text, so the theme does not point into the host's record.
LegendText hostText(std::span<const char> field) { return {std::string(str_FieldText(field)), true}; }

// Hosts know their columns by the names that they gave them.
std::vector<std::string> columnNames(const MapInstance& map, const ThemePart& part) {
  std::vector<std::string> names;
  names.reserve(part.items.size());
  // One name for each item, in the same order; putRows finds them by position.
  for (const ThemeChartItem& item : part.items) names.push_back(bind_GetColumnNameByExpr(map.boundColumns, item.expr));
  return names;
}

void putRows(const Theme& legend, std::span<const std::string> columns, LegendInfo& info) {
  for (int i = 0; i <= legend.part.lastEntry(); ++i) {
    const ThemeRange& entry = legend.part.entries[i];
    // In a chart, entry 1 stands for the first column, entry 2 for the second; entry 0 keeps its
    // label. Other themes use the labels throughout.
    putText(info.rows[i].text, legend.isChart() && i > 0 ? columns[i - 1] : entry.label.text);
    // A graduated symbol that is not shown still counts as shown in the record if negative values
    // are.
    const bool hiddenSample = legend.type == ThemeType::GraduatedSymbols && !entry.shown;
    info.rows[i].shown = !hiddenSample || legend.part.charts.showNegative;
  }
}

void applyInfo(Theme& theme, const LegendInfo& info) {
  ThemePart& part = theme.part;
  LegendSettings& legend = theme.legend;
  legend.title = hostText(info.title);
  legend.subtitle = hostText(info.subtitle);
  legend.titleFont = api_FontFromRecord(info.titleFont);
  legend.subtitleFont = api_FontFromRecord(info.subtitleFont);
  legend.rowFont = api_FontFromRecord(info.rowFont);
  legend.ascending = api_IsFlagSet(info.ascending);
  // Counts need values from the table; without them the host's flag has no effect.
  legend.showCounts = part.valuesFromTable && api_IsFlagSet(info.showCounts);

  const bool countedRanges = theme.type == ThemeType::Ranges && part.valuesFromTable;
  for (int i = 0; i <= part.lastEntry(); ++i) {
    ThemeRange& entry = part.entries[i];
    entry.label = hostText(info.rows[i].text);
    // For counted ranges without rows, showEmptyRanges overrides the row's own flag: with it off,
    // an empty range 3 is hidden even if rows[3].shown is set. Entry 0 goes by its own flag.
    entry.shown =
        api_IsFlagSet(countedRanges && i > 0 && entry.rowCount == 0 ? info.showEmptyRanges : info.rows[i].shown);
  }
}

// The caption's text is a view into the record, so it may be used only while the record lives.
LegendCaption captionOf(const LegendInfo& info) {
  return {str_FieldText(info.caption), api_FontFromRecord(info.captionFont)};
}

double sizeFactorOf(const MapInstance& map, const Theme& theme) {
  return thm_GetSizeFactor(theme.part.charts, thm_GetViewReference(map));
}

}  // namespace

void leg_GetInfo(const MapInstance& map, Theme& theme, bool currency, bool compact, LegendInfo& info) {
  num_SetFormatSettings(map.numberFormats);
  theme.legend.currency = currency;
  // leg_Build replaces texts, so it works on a copy and the theme keeps those of the host. The
  // currency is set before the copy, so both have it.
  Theme legend = theme;
  leg_Build(legend, HostTexts::Replace);
  const std::vector<std::string> columns = columnNames(map, theme.part);

  putText(info.title, tab_DisplayName(*theme.part.table));
  // A chart has no column to name; it keeps the subtitle that the host gave it.
  putText(info.subtitle,
          theme.isChart() ? theme.legend.subtitle.text : res_Format(msg::LegendSubtitle, columns.front()));
  putText(info.caption, leg_JoinCaption(columns));
  putRows(legend, columns, info);

  // The title takes the second default font, the other three texts the first.
  const auto& fonts = sty_Defaults().fonts;
  api_FontToRecord(info.titleFont, fonts[1]);
  for (ApiFont* font : {&info.subtitleFont, &info.rowFont, &info.captionFont}) api_FontToRecord(*font, fonts[0]);

  info.showCounts = theme.classifiesRows();
  // Off at first for ranges and graduated symbols, on for the other types.
  info.ascending = theme.type != ThemeType::Ranges && theme.type != ThemeType::GraduatedSymbols;
  info.showEmptyRanges = 0;
  info.currency = currency;
  info.compact = compact;
}

DeviceSize leg_MeasureInfo(MapInstance& map, Theme& theme, const LegendInfo& info) {
  num_SetFormatSettings(map.numberFormats);
  applyInfo(theme, info);
  return info.compact != 0 ? leg_MeasureCompact(map.draw, theme, captionOf(info))
                           : leg_Measure(map.draw, theme, sizeFactorOf(map, theme));
}

void leg_DrawAt(MapInstance& map, Theme& theme, const LegendInfo& info, Point32 corner) {
  DrawState& state = map.draw;
  // Drawing stays within the window; the guard lifts the clip again however the function is left.
  gdi_SetClipRect(state, state.window);
  const ScopeExit unclip([&] { gdi_SetClipRect(state, std::nullopt); });

  const DeviceSize size = leg_MeasureInfo(map, theme, info);
  // Converted before anything is drawn, so that the box and its contents share one corner.
  corner = rect_Point16To32(rect_Point32To16(corner, DeviceRange::Full));
  leg_DrawBox(state, {corner.x, corner.y, corner.x + size.width, corner.y + size.height}, kNullPen, kDefaultBrush);
  if (info.compact != 0) {
    leg_DrawCompact(state, theme, captionOf(info), corner);
  } else {
    leg_Draw(state, theme, sizeFactorOf(map, theme), corner);
  }
}

// Needs at least one name. In a field of 16, North, South, East and West join up to East, where no
// room is left for West. East is then dropped for the dots, and the result is "North,South,...".
std::string leg_JoinCaption(std::span<const std::string> names) {
  const std::string& last = names.back();
  const auto cut = [](const std::string& text) {
    return std::string(str_Truncate(text, ZEPH_LEGEND_CAPTION_SIZE - 1));
  };

  std::string caption = cut(names.front());
  std::size_t taken = 1;
  // Starts at the length of the first name, so that name is not dropped even if no other was
  // taken.
  std::size_t sizeBeforeLastTaken = caption.size();
  // Goes on only while the last name would still find room after what has been joined.
  for (; taken < names.size() && caption.size() + last.size() <= ZEPH_LEGEND_CAPTION_SIZE; ++taken) {
    sizeBeforeLastTaken = caption.size();
    caption = cut(caption.append(",").append(names[taken]));
  }
  if (taken == names.size()) return caption;

  // Only the last name missing is named; any more are dots.
  caption.resize(sizeBeforeLastTaken);
  return cut(caption + (names.size() == 2 ? "," + last : std::string(",...")));
}

}  // namespace zeph
