// The styles that entries start with, and what an entry makes of the style of a feature.
#pragma once

#include "themes/theme.h"

namespace zeph {

// Entry 0 has no fill. The others cycle through twelve colours, ever paler, or through patterns, greys and shapes.
[[nodiscard]] StyleBlock thm_DefaultItemStyles(int entry, Palette palette);

// Replaces the styles that are out of range by the theme's defaults.
void thm_RepairStyles(ThemePart& part);

// The stored class, else that of the table.
[[nodiscard]] ObjectClass thm_GetDominantClass(const ThemePart& part);

// Each overwrites as much of the caller's style as the entry decides.
void thm_GetRangeBrush(const ThemePart& part, int entry, BrushStyle& brush);
void thm_GetRangePen(const ThemePart& part, int entry, PenStyle& pen);
void thm_GetRangeBorderPen(const ThemePart& part, int entry, PenStyle& pen);
void thm_GetRangeSymbol(const ThemePart& part, int entry, SymbolStyle& symbol);

// The colour that the entry gives objects of the dominant class. Where it gives none, regions are white and the others
// black.
[[nodiscard]] Colour thm_GetRangeColour(const ThemePart& part, int entry);

// All of these that concern the object's kind.
void thm_ApplyEntryStyles(const ThemePart& part, int entry, const MapObject& object, StyleBlock& style);

}  // namespace zeph
