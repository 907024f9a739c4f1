/* Themes: layers that show the data of another layer, their base, as colours, charts, symbols or dots.
 *
 * To make one, zero a ZephThemeRecord, set its type, its columns and the settings of the type, let CVComputeThemeInfo
 * fill in what follows from the data, change the styles to taste and call CVCreateTheme. A theme is removed like any
 * other layer. Rows whose value is null take no part in it. For its legend see legends.h. */
#ifndef ZEPH_THEMES_H
#define ZEPH_THEMES_H

#include "zeph/styles.h"
#include "zeph/types.h"

enum {
  ZEPH_THEME_RANGES = 0,
  ZEPH_THEME_BARS = 1,
  ZEPH_THEME_PIES = 2,
  ZEPH_THEME_SYMBOLS = 3,
  ZEPH_THEME_DOTS = 4,
  ZEPH_THEME_VALUES = 5
};

enum { ZEPH_MAX_RANGES = 16, ZEPH_MAX_CHART_ITEMS = 20, ZEPH_MAX_THEME_VALUES = 230, ZEPH_THEME_VALUE_SIZE = 68 };

/* ---- Ranges. A date counts as the number of days since 1 March of year 0. The first range starts at the smallest
 * value rounded down to a step, the power of ten that leaves the span of the values three digits (for dates a day),
 * and the last ends at the largest rounded up. Equal counts keep values of the data as the bounds between, and keep
 * together the rows that round alike, so their counts can be far from equal; the other methods round those bounds to
 * the step too. */

enum {
  ZEPH_RANGES_CUSTOM = 0, /* the host gives the bounds */
  ZEPH_RANGES_EQUAL_COUNT = 1,
  ZEPH_RANGES_EQUAL_WIDTH = 2,
  ZEPH_RANGES_NATURAL_BREAKS = 3,
  ZEPH_RANGES_STANDARD_DEVIATION = 4
};

enum { ZEPH_SPREAD_COLOURS = 1, ZEPH_SPREAD_SIZES = 2 };

typedef struct ZephRangeTheme {
  uint16_t method;
  int16_t lastEntry;   /* the number of ranges, 1 to ZEPH_MAX_RANGES */
  uint16_t spreadMode; /* what `spread` spreads */
  uint16_t spread;     /* 1: the styles between the first range and the last run evenly from the one to the other */
  uint16_t keepEmpty;  /* 0: computing lowers `lastEntry` until every range has a row */
  uint8_t reserved[6];
  ZephStyleSet entries[ZEPH_MAX_RANGES + 1]; /* entry 0 is for the rows that fall into no range */
} ZephRangeTheme;

/* ---- Charts. Their sizes hold for the view in which the record is applied or read: they grow as the map zooms in. */

/* Where a chart lies from the reference point of its feature. Bars grow away from it; they are upright only when they
 * are centred horizontally. */
enum { ZEPH_CHART_LEFT = 1, ZEPH_CHART_RIGHT = 2, ZEPH_CHART_ABOVE = 1, ZEPH_CHART_BELOW = 2, ZEPH_CHART_CENTRED = 3 };

enum {
  ZEPH_SIZE_FIXED = 0,    /* all charts have one size, which their items share by value */
  ZEPH_SIZE_BY_VALUE = 1, /* `largestValue` has the full size */
  ZEPH_SIZE_PER_ITEM = 2  /* bars: the largest value of each item has the full size */
};

/* How the size follows the value. */
enum { ZEPH_SCALE_SQUARE_ROOT = 0, ZEPH_SCALE_LINEAR = 16, ZEPH_SCALE_LOGARITHMIC = 32 };

typedef struct ZephBarTheme {
  int16_t itemCount; /* 1 to ZEPH_MAX_CHART_ITEMS */
  uint8_t reserved1[6];
  double largestValue; /* at least 0 */
  uint16_t horizontal;
  uint16_t vertical;
  uint16_t sizeMode;
  uint16_t stacked;
  ZephPen outline;
  ZephBrush frameBrush; /* kept with the theme */
  uint8_t reserved2[4];
  double size;       /* the length of a full bar */
  double width;      /* of all bars together */
  uint16_t sizeUnit; /* inch, millimetre, centimetre, point or pica (units.h) */
  uint16_t scaling;
  ZephBrush brushes[ZEPH_MAX_CHART_ITEMS];
} ZephBarTheme;

typedef struct ZephPieTheme {
  int16_t itemCount;
  uint8_t reserved1[6];
  double largestValue;
  uint16_t horizontal;
  uint16_t vertical;
  uint16_t sizeMode;
  uint16_t clockwise;
  uint16_t half;
  uint8_t reserved2[2];
  ZephPen outline;
  int16_t startAngle; /* degrees counter-clockwise from the right, 0 to 3600 and taken modulo 360 */
  uint8_t reserved3[6];
  double size; /* the diameter of a full pie */
  uint16_t sizeUnit;
  uint16_t scaling;
  ZephBrush brushes[ZEPH_MAX_CHART_ITEMS];
} ZephPieTheme;

/* ---- Graduated symbols, from 2 to 48 points */

typedef struct ZephSymbolTheme {
  ZephSymbol positive; /* its size is that of `largestValue`, of either sign */
  ZephSymbol negative;
  double largestValue;
  uint16_t scaling;
  uint16_t showNegative; /* 0: a negative value gets a tiny mark */
  uint16_t fixedSize;
} ZephSymbolTheme;

/* ---- Dot density */

typedef struct ZephDotTheme {
  double dotValue;    /* what one dot stands for */
  uint16_t smallDots; /* 1: two pixels wide; 0: four */
} ZephDotTheme;

/* ---- Individual values */

typedef struct ZephThemeValue {
  uint32_t rowCount;
  ZephPen linePen;
  ZephPen borderPen;
  ZephBrush brush;
  ZephSymbol symbol;
  char value[ZEPH_THEME_VALUE_SIZE]; /* the library writes at most 64 characters, and a date as "yyyyMMdd" */
} ZephThemeValue;

typedef struct ZephValueTheme {
  uint16_t numeric; /* 0 when the values are texts */
  int16_t lastEntry;
  ZephThemeValue entries[ZEPH_MAX_THEME_VALUES + 1]; /* entry 0 is for the rows that have none of the values */
} ZephValueTheme;

/* ---- The record */

#pragma pack(push, 2)
typedef struct ZephThemeRecord {
  uint16_t type;
  uint8_t reserved[6];
  union {
    ZephRangeTheme ranges;
    ZephBarTheme bars;
    ZephPieTheme pies;
    ZephSymbolTheme symbols;
    ZephDotTheme dots;
    ZephValueTheme values;
    uint8_t room[49904];
  } as;
  uint32_t columns[ZEPH_MAX_CHART_ITEMS]; /* ids of the map's data columns: one for each item of a chart, else one */
  /* Without `fromTable` these two stand in for the data. With the maximum below the minimum, rows are never counted. */
  double dataMinimum;
  double dataMaximum;
  uint16_t fromTable; /* 1: extremes, bounds, values and counts are computed from the base layer's rows */
} ZephThemeRecord;
#pragma pack(pop)

/* Fills in what follows from the data, and changes no map:
 *   ranges   their number, bounds, counts and default styles; without `fromTable` they are of equal width or custom
 *   charts   `largestValue`, rounded up to two digits; for graduated symbols too
 *   dots     a `dotValue` that gives the largest value at most 50 dots
 *   values   `numeric`, the entries with default styles and, with `fromTable`, their number, values and counts
 * The base must be an ordinary layer or a drilldown layer. */
ZEPH_API ZephBool CVComputeThemeInfo(ZephMap map, ZephLayer base, ZephThemeRecord* record);

/* Adds a theme layer above its base; charts and symbols go where they hide least. The record receives spread styles
 * and, without `fromTable`, the largest value or the dot value that the data's extremes give. `theme` may be null. */
ZEPH_API ZephBool CVCreateTheme(ZephMap map, ZephLayer base, ZephThemeRecord* record, ZephLayer* theme);

/* The same for a theme that exists, whose items keep the columns they have. A failure leaves the theme as it was. */
ZEPH_API ZephBool CVSetThemeInfo(ZephMap map, ZephLayer theme, ZephThemeRecord* record);

enum { ZEPH_THEME_INFO_TYPE = 1, ZEPH_THEME_INFO_SETTINGS = 2, ZEPH_THEME_INFO_COLUMNS = 4, ZEPH_THEME_INFO_ALL = 7 };

/* Reads the chosen parts of a theme. Chart sizes come in the map's paper unit. */
ZEPH_API ZephBool CVGetThemeInfoByMask(ZephMap map, ZephLayer theme, uint8_t mask, ZephThemeRecord* record);

/* After the data has changed: computes the theme anew into a record of its type, and applies the record. */
ZEPH_API ZephBool CVRecalcThemeRanges(ZephMap map, ZephLayer theme, ZephThemeRecord* record);

/* Changes the number of entries of a theme of individual values or ranges. New ones have default styles and no value.
 * `map` and `oldLastEntry` make no difference. */
ZEPH_API ZephBool CVModifyIndRanges(ZephMap map, ZephLayer theme, int16_t oldLastEntry, int16_t newLastEntry);

/* Gives the default styles of an entry, and zeroes the count and the bounds. Always returns 0. */
ZEPH_API ZephBool CVGetDefaultStyleSet(ZephStyleSet* set, int16_t entry);

/* ---- Checking a record. Each returns whether the fields that `mask` names are in range, and leaves no message. The
 * check of the columns only asks that their ids are not 0. */

enum {
  ZEPH_CHECK_RANGE_METHOD = 0x1,
  ZEPH_CHECK_RANGE_COUNT = 0x2,
  ZEPH_CHECK_RANGE_SPREAD = 0x4,
  ZEPH_CHECK_RANGE_COLUMN = 0x10
};
/* Whether the fields of a ranged theme that `mask` names are in range. */
ZEPH_API ZephBool CVValidateRangeTheme(const ZephThemeRecord* record, uint8_t mask);

enum {
  ZEPH_CHECK_CHART_ITEM_COUNT = 0x1,
  ZEPH_CHECK_CHART_LARGEST_VALUE = 0x2,
  ZEPH_CHECK_CHART_HORIZONTAL = 0x4,
  ZEPH_CHECK_CHART_VERTICAL = 0x8,
  ZEPH_CHECK_CHART_SIZE_MODE = 0x10,
  ZEPH_CHECK_BAR_SIZE = 0x100,
  ZEPH_CHECK_BAR_WIDTH = 0x200,
  ZEPH_CHECK_PIE_START_ANGLE = 0x100,
  ZEPH_CHECK_PIE_SIZE = 0x200,
  ZEPH_CHECK_CHART_SIZE_UNIT = 0x400,
  ZEPH_CHECK_CHART_SCALING = 0x800,
  ZEPH_CHECK_CHART_COLUMNS = 0x2000 /* all of them together with the item count, else the first */
};
ZEPH_API ZephBool CVValidateBarTheme(const ZephThemeRecord* record, uint32_t mask);
ZEPH_API ZephBool CVValidatePieTheme(const ZephThemeRecord* record, uint32_t mask);

enum { ZEPH_CHECK_SYMBOL_LARGEST_VALUE = 0x4, ZEPH_CHECK_SYMBOL_SCALING = 0x8, ZEPH_CHECK_SYMBOL_COLUMN = 0x20 };
ZEPH_API ZephBool CVValidateSymbolTheme(const ZephThemeRecord* record, uint8_t mask);

enum { ZEPH_CHECK_DOT_SIZE = 0x2, ZEPH_CHECK_DOT_COLUMN = 0x4 };
ZEPH_API ZephBool CVValidateDotTheme(const ZephThemeRecord* record, uint8_t mask);

#endif
