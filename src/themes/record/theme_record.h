// Themes from the host's record, and back. See zeph/themes.h for what each does to the record.
#pragma once

#include "themes/record/validation.h"
#include "themes/theme.h"

namespace zeph {

// Null on failure.
[[nodiscard]] Layer* api_CreateTheme(Layer& base, ThemeRecord& record);

// Applies the record to a copy of the layer's theme, which then takes its place.
[[nodiscard]] bool api_ChangeTheme(Layer& layer, Theme copy, ThemeRecord& record);

// `mask` has ZEPH_THEME_INFO_ bits.
[[nodiscard]] bool api_ReadTheme(const MapInstance& map, Theme& theme, unsigned mask, ThemeRecord& record);

[[nodiscard]] bool api_ComputeTheme(const Layer& base, ThemeRecord& record);
[[nodiscard]] bool api_RecalculateTheme(Layer& layer, Theme copy, ThemeRecord& record);

// Fails for a theme that has no ranges or values, and for more entries than its record holds.
[[nodiscard]] bool api_SetLastEntry(Theme& theme, int lastEntry);

}  // namespace zeph
