// Putting themes on a map. A theme that fails to be completed changes nothing.
#pragma once

#include "themes/theme.h"

namespace zeph {

// Whether themes can be built on the layer. Fails with NoThemeBase.
[[nodiscard]] bool thm_CheckBaseLayer(const Layer& layer);

// The layer's theme. Fails with LayerHasNoTheme.
[[nodiscard]] Theme* thm_RequireTheme(const Layer& layer);

// Of the themes on one base, those of higher rank lie above. A layer that is no theme outranks them all.
[[nodiscard]] int thm_StackingRank(const Layer& layer);

// Both first complete the theme: its charts, its legend, the order of its entries and their counts. The sizes of its
// charts are taken to be meant for the current view.
[[nodiscard]] Layer* thm_CreateThemeLayer(Layer& base, Theme theme);
[[nodiscard]] bool thm_ReplaceTheme(Layer& layer, Theme theme);

}  // namespace zeph
