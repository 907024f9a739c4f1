/*
 * Pins the theme and legend records, with the variants that share the space under as, alike on
 * every target.
 */
#include "layout.h"

/* 50010 is not a multiple of four, so the record can be aligned to two bytes at most. */
SIZE(ZephThemeRecord, 50010);
OFFSET(ZephThemeRecord, columns, 49912);
OFFSET(ZephThemeRecord, dataMinimum, 49992);
OFFSET(ZephThemeRecord, fromTable, 50008);

OFFSET(ZephThemeRecord, as.ranges.keepEmpty, 16);
/* Naming the second entry checks the stride of the array as well as its start. */
OFFSET(ZephThemeRecord, as.ranges.entries[1].low, 24 + 168 + 8);
OFFSET(ZephThemeRecord, as.bars.largestValue, 16);
OFFSET(ZephThemeRecord, as.bars.frameBrush, 44);
OFFSET(ZephThemeRecord, as.bars.size, 64);
OFFSET(ZephThemeRecord, as.bars.brushes, 84);
OFFSET(ZephThemeRecord, as.pies.outline, 36);
OFFSET(ZephThemeRecord, as.pies.size, 56);
OFFSET(ZephThemeRecord, as.pies.brushes, 68);
OFFSET(ZephThemeRecord, as.symbols.largestValue, 216);
OFFSET(ZephThemeRecord, as.symbols.fixedSize, 228);
OFFSET(ZephThemeRecord, as.dots.smallDots, 16);
OFFSET(ZephThemeRecord, as.values.entries[1].value, 12 + 216 + 148);

SIZE(ZephLegendRow, 84);
OFFSET(ZephLegendInfo, titleFont, 512);
OFFSET(ZephLegendInfo, rows, 684);
OFFSET(ZephLegendInfo, currency, 20088);
OFFSET(ZephLegendInfo, compact, 20092);
OFFSET(ZephLegendInfo, caption, 20152);
