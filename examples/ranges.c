/* A theme of six ranges with its legend, the way a host makes one. The build compiles it, and the demo draws the same
 * theme with colours of its own (themes.c). */
#include <zeph/zeph.h>

/* Shows the values of a bound column in six ranges of equal counts on the layer `states`, and draws the legend with its
 * top left corner at (x, y). Returns the theme, or null. */
ZephLayer showRanges(ZephMap map, ZephLayer states, uint32_t growth, ZephContext context, int32_t x, int32_t y);

ZephLayer showRanges(ZephMap map, ZephLayer states, uint32_t growth, ZephContext context, int32_t x, int32_t y) {
  ZephLayer theme = NULL;
  /* Shown in docs/themes.md. */
  ZephThemeRecord record = {.type = ZEPH_THEME_RANGES, .columns = {growth}, .fromTable = 1};
  record.as.ranges.method = ZEPH_RANGES_EQUAL_COUNT;
  record.as.ranges.lastEntry = 6;
  CVComputeThemeInfo(map, states, &record); /* bounds, counts and default styles, to change at will */
  CVCreateTheme(map, states, &record, &theme);

  /* Without a number format a legend writes its numbers plain: 1234567.5, not 1,234,567.5. */
  const ZephNumberFormat grouped = {
      .leadingZero = 1, .grouping = 3, .decimalSeparator = ".", .thousandsSeparator = ",", .negativeOrder = 1};
  CVInitDrawParams(map, 1, &grouped, NULL);
  ZephLegendInfo legend;
  CVGetLegendInfo(map, theme, 0, 0, &legend); /* titles, fonts and rows, likewise */
  CVDrawLegend(map, context, context, x, y, theme, &legend);
  /* End of what docs/themes.md shows. */
  return theme;
}
