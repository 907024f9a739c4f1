// From the width codes of pens to device units.
#pragma once

#include "frame/styles/style_records.h"

namespace zeph {

// The logical units in one pixel of the contexts last set; 1 until then, and never less.
void lsty_SetUnitsPerPixel(int units);

// The device width of a width code, at most 32767. A width in points may round to 0, which draws one pixel wide.
int lsty_WidthOf(int code);

// The width that a pen really covers, with the casing or the ticks of its line style.
int lsty_EffectiveWidth(const PenStyle& pen);

}  // namespace zeph
