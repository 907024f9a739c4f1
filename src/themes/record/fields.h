// The pieces of a theme record that applying, reading and computing have in common.
#pragma once

#include "display/map/map_instance.h"
#include "display/styles/exported_styles.h"
#include "themes/charts/sizes.h"
#include "themes/record/validation.h"
#include "themes/theme.h"

namespace zeph {

// ---- Entries: a ZephStyleSet or a ZephThemeValue

template <class Entry>
void api_TakeEntryStyles(const Entry& entry, StyleBlock& styles) {
  styles.linePen = api_PenFromRecord(entry.linePen);
  styles.borderPen = api_PenFromRecord(entry.borderPen);
  styles.brush = api_BrushFromRecord(entry.brush);
  styles.symbol = api_SymbolFromRecord(entry.symbol);
}

template <class Entry>
void api_PutEntryStyles(Entry& entry, const StyleBlock& styles) {
  api_PenToRecord(entry.linePen, styles.linePen);
  api_PenToRecord(entry.borderPen, styles.borderPen);
  api_BrushToRecord(entry.brush, styles.brush);
  api_SymbolToRecord(entry.symbol, styles.symbol);
}

void api_TakeBounds(const ZephRangeTheme& ranges, ThemePart& part);

enum class WithBounds : bool { No, Yes };

// The number of entries, with the count and the styles of each.
void api_PutRanges(ZephRangeTheme& ranges, const ThemePart& part, WithBounds bounds);

// Writes a text from which api_TakeValue gets the same value back, if it fits.
void api_PutValue(ZephThemeValue& entry, const Value& value);

// `kind` is that of the theme's values.
[[nodiscard]] Value api_TakeValue(const ZephThemeValue& entry, bool numeric, ValueKind kind);

// ---- The data

// Gives the theme the record's type and number of items, and each item that has no expression that of its column.
// Fails when a column is not known or not bound. The record must have been checked.
[[nodiscard]] bool api_TakeItems(const MapInstance& map, const ThemeRecord& record, Theme& theme);

// What the host says of its data; 0 and 1 when that makes no sense.
[[nodiscard]] ValueExtremes api_GetHostExtremes(const ThemeRecord& record);

// The value that a theme's full size should stand for, before it is rounded.
[[nodiscard]] double thm_GetLargestValue(ThemeType type, const ValueExtremes& extremes);

[[nodiscard]] double thm_RoundLargestValue(double largest);

// Sets the theme's largest value, and gives the dot value that suits it.
[[nodiscard]] double thm_ChooseDotValue(ThemePart& part, double largest);

}  // namespace zeph
