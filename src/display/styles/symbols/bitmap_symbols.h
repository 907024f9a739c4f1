// Drawing custom bitmap symbols.
#pragma once

#include "display/styles/draw_state.h"
#include "display/styles/symbols/custom_symbols.h"
#include "platform/scope_exit.h"

namespace zeph {

// A bitmap symbol with this code or a higher one is taken by its place in the table, whatever its name.
inline constexpr std::uint16_t kFirstBitmapCode = 32;

// While one exists, bitmap symbols are drawn and measured at that factor of their size.
class [[nodiscard]] SymbolScale : ScopedValue<double> {
 public:
  explicit SymbolScale(double factor);
};

// A square of the symbol's size in points, scaled, and at most 48 points, whatever the bitmap's own proportions.
DeviceSize sym_ScaledSize(const SymbolStyle& symbol);

// Draws the symbol centred on the point, loading its file if need be. False when there is no such bitmap.
[[nodiscard]] bool sym_DrawBitmapSymbol(DrawState& state, Point16 centre, const SymbolStyle& symbol);

}  // namespace zeph
