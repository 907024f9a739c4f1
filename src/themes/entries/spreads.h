// Running a colour or a size evenly from the first entry to the last.
#pragma once

#include <cstdint>
#include <vector>

#include "themes/theme.h"

namespace zeph {

// `count` colours. Those between the two ends are quantised; a hue takes the shorter way round.
[[nodiscard]] std::vector<Colour> thm_SpreadColours(Colour first, Colour last, int count, ColourSpread way);

[[nodiscard]] std::vector<std::uint16_t> thm_SpreadSizes(double first, double last, int count, SizeScaling scaling);

// Applies the theme's spread rule to the style that the dominant class of objects is drawn with.
void thm_SpreadStyles(ThemePart& part);

}  // namespace zeph
