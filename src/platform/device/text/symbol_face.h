#pragma once

#include "platform/device/text/outline.h"

namespace zeph {

// The outline of a character of the built-in symbol face, near (0, 0), for a square cell of `cellSize` pixels.
Outline dev_SymbolOutline(char32_t character, double cellSize);

}  // namespace zeph
