/*
 * Pins the pen, brush, font, symbol, style set and selection tool records to one layout on every
 * target.
 */
#include "layout.h"

SIZE(ZephPen, 12);
OFFSET(ZephPen, colour, 8);
SIZE(ZephBrush, 16);
OFFSET(ZephBrush, transparent, 12);
SIZE(ZephFont, 56);
OFFSET(ZephFont, face, 10);
OFFSET(ZephFont, box, 52);
SIZE(ZephSymbol, 104);
OFFSET(ZephSymbol, rotation, 38);
OFFSET(ZephSymbol, font, 48);
SIZE(ZephStyleSet, 168);
OFFSET(ZephStyleSet, symbol, 64);
SIZE(ZephSelectionTools, 40);
