// Giving a theme's entries their bounds.
#pragma once

#include "themes/ranges/breaks.h"

namespace zeph {

// Reads and sorts the values of the theme's rows, with the weights of an expression if there is one. When all rows are
// left out, both extremes are the exclusion value. Fails for a table without rows, and for texts.
[[nodiscard]] std::optional<RangeData> thm_ReadRangeData(const ThemePart& part, const CompiledExpr& weight = {});

// Computes the bounds by the theme's rule, unless they are custom, and counts the rows if the theme takes its values
// from the table. The entries keep their bounds when it fails.
[[nodiscard]] bool thm_ApplyRanges(ThemePart& part, const RangeData& data);

enum class EmptyRanges : std::uint8_t {
  Ignore,
  Avoid,  // equal counts give up rounding
  Drop,   // and then there are as many ranges fewer as it takes
};

// The same at the default rounding step.
[[nodiscard]] bool thm_ComputeRanges(ThemePart& part, const RangeData& data, EmptyRanges empty);

}  // namespace zeph
