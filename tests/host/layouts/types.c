/*
 * Pins the rectangles and row enumerators, alike on every target.
 */
#include "layout.h"

SIZE(ZephRect16, 8);
SIZE(ZephRect32, 16);
SIZE(ZephRectD, 32);
SIZE(ZephRowEnumerator, 8);
SIZE(ZephRowIndexEnumerator, 8);
