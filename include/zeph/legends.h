/* The legend of a theme (themes.h). Ask for the default one, change what you like, then measure and draw it. */
#ifndef ZEPH_LEGENDS_H
#define ZEPH_LEGENDS_H

#include "zeph/device.h"
#include "zeph/styles.h"
#include "zeph/themes.h"
#include "zeph/types.h"

enum { ZEPH_LEGEND_TITLE_SIZE = 256, ZEPH_LEGEND_ROW_SIZE = 81, ZEPH_LEGEND_CAPTION_SIZE = 25 };

typedef struct ZephLegendRow {
  char text[ZEPH_LEGEND_ROW_SIZE]; /* numbers at its start and its end line up with those of the other rows */
  uint8_t reserved;
  uint16_t shown;
} ZephLegendRow;

typedef struct ZephLegendInfo {
  char title[ZEPH_LEGEND_TITLE_SIZE];
  char subtitle[ZEPH_LEGEND_TITLE_SIZE];
  ZephFont titleFont;
  ZephFont subtitleFont;
  ZephFont rowFont;
  uint16_t showCounts;
  uint16_t ascending;
  /* One for each entry of the theme; the rest are neither read nor written. Row 0 is "all others", which comes last, or
   * the only row of a dot density. The items of a chart begin at row 1. Graduated symbols have three negative samples
   * in rows 1 to 3 and three positive ones in rows 4 to 6, or one in row 1 when their size is fixed. */
  ZephLegendRow rows[ZEPH_MAX_THEME_VALUES + 1];
  uint16_t currency; /* as given to CVGetLegendInfo */
  uint8_t reserved[2];
  uint16_t compact; /* one line: a small sample and the caption */
  uint16_t showEmptyRanges;
  ZephFont captionFont;
  char caption[ZEPH_LEGEND_CAPTION_SIZE];
} ZephLegendInfo;

/* Fills in the default legend. Its numbers are in the map's number format, or in its currency format. The title is the
 * name of the base layer's table, and the subtitle "by" and the name that the host gave the theme's bound column, but
 * a chart's subtitle is the one it was last drawn with, empty at first. */
ZEPH_API ZephBool CVGetLegendInfo(ZephMap map, ZephLayer theme, ZephBool currency, ZephBool compact,
                                  ZephLegendInfo* info);

/* The size that CVDrawLegend would cover in the current view; 0 by 0 on failure. Either output may be null. */
ZEPH_API void CVMeasureLegend(ZephMap map, ZephContext output, ZephContext attribute, ZephLayer theme,
                              const ZephLegendInfo* info, int32_t* height, int32_t* width);

/* Draws the legend on a white box whose top left corner is (x, y), clipped to the map's window. */
ZEPH_API void CVDrawLegend(ZephMap map, ZephContext output, ZephContext attribute, int32_t x, int32_t y,
                           ZephLayer theme, const ZephLegendInfo* info);

#endif
