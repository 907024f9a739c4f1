/* Pens, brushes, fonts and symbols, as they appear in the records of layers, features, selections and themes.
 *
 * Colours are 0xRRGGBB. Reserved fields are never read. */
#ifndef ZEPH_STYLES_H
#define ZEPH_STYLES_H

#include "zeph/types.h"

/* ---- Pens */

enum {
  ZEPH_PEN_NONE = 0,
  ZEPH_PEN_SOLID = 1,
  ZEPH_PEN_FIRST_LINE_STYLE = 3, /* from here up to CVGetLineStyleCount() - 1: dashes, roads, railways... */
  ZEPH_PEN_INTERLEAVED = 0x80    /* added to a line style: the casings of all such lines are drawn before their cores */
};

/* A width below this is in pixels. Any other is this plus tenths of a point. */
enum { ZEPH_PEN_FIRST_POINT_WIDTH = 10 };

typedef struct ZephPen {
  int32_t style;
  int16_t width;
  uint8_t reserved[2];
  uint32_t colour;
} ZephPen;

/* ---- Brushes */

enum {
  ZEPH_BRUSH_NONE = 1,
  ZEPH_BRUSH_SOLID = 2,
  ZEPH_BRUSH_HORIZONTAL = 3,
  ZEPH_BRUSH_VERTICAL = 4,
  ZEPH_BRUSH_RISING = 5,
  ZEPH_BRUSH_FALLING = 6,
  ZEPH_BRUSH_CROSS = 7,
  ZEPH_BRUSH_DIAGONAL_CROSS = 8,
  ZEPH_BRUSH_FIRST_BITMAP = 11,
  ZEPH_BRUSH_LAST_BITMAP = 71
};

typedef struct ZephBrush {
  int16_t pattern;
  uint8_t reserved[2];
  uint32_t foreColour;
  uint32_t backColour;
  uint8_t transparent; /* not 0: the pattern's background is left unpainted */
  uint8_t reservedTail[3];
} ZephBrush;

/* ---- Fonts */

/* Bits of ZephFont.styleBits. Only the low eight are kept. */
enum {
  ZEPH_FONT_BOLD = 0x01,
  ZEPH_FONT_ITALIC = 0x02,
  ZEPH_FONT_UNDERLINE = 0x04,
  ZEPH_FONT_STRIKE_OUT = 0x08,
  ZEPH_FONT_BORDER = 0x10, /* symbols only */
  ZEPH_FONT_SHADOW = 0x20
};

enum { ZEPH_STYLE_NAME_SIZE = 32 };

typedef struct ZephFont {
  uint32_t styleBits;
  uint16_t halo; /* a rim in the back colour */
  uint16_t allCaps;
  uint16_t expanded; /* a blank between the characters */
  char face[ZEPH_STYLE_NAME_SIZE];
  int16_t size; /* points */
  uint32_t foreColour;
  uint32_t backColour;
  uint16_t box; /* the text stands on a box in the back colour */
  uint8_t reserved[2];
} ZephFont;

/* ---- Symbols */

enum {
  ZEPH_SYMBOL_FONT = 0,  /* a character; the built-in symbols are characters of the symbol face */
  ZEPH_SYMBOL_BITMAP = 1 /* a custom symbol */
};

typedef struct ZephSymbol {
  uint16_t kind;
  uint16_t code; /* characters only */
  uint16_t size; /* points */
  char bitmapName[ZEPH_STYLE_NAME_SIZE];
  uint16_t rotation;       /* characters: degrees, counter-clockwise */
  uint16_t applyColour;    /* bitmaps, 0 or 1: all pixels but the white ones take `colour` */
  uint16_t showBackground; /* bitmaps, 0 or 1: white pixels are painted, not left out */
  uint32_t colour;
  ZephFont font; /* characters: the face, the effects and their back colour */
} ZephSymbol;

/* ---- Sets of styles */

/* One range of a theme (themes.h), with its styles. */
typedef struct ZephStyleSet {
  uint32_t rowCount;
  uint8_t reserved[4];
  double low;  /* belongs to the range */
  double high; /* belongs to the next range, unless this is the last */
  ZephPen linePen;
  ZephPen borderPen;
  ZephBrush brush;
  ZephSymbol symbol;
} ZephStyleSet;

/* What selected features are highlighted with. */
typedef struct ZephSelectionTools {
  ZephPen linePen;
  ZephPen borderPen;
  ZephBrush brush;
} ZephSelectionTools;

/* ---- Custom symbols: the bitmaps of the custom-symbol folder beside the library, shared by all maps */

/* Adds the files that are not loaded yet. Files that cannot be used are passed over; ask for the count to see what
 * came of it. */
ZEPH_API ZephBool CVLoadCustomSymbols(void);

/* The same, after forgetting all symbols. */
ZEPH_API ZephBool CVReloadCustomSymbols(void);

/* The same as loading, and reads again the files that have changed. */
ZEPH_API ZephBool CVRefreshCustomSymbols(void);

/* Forgets all symbols. */
ZEPH_API void CVUnloadCustomSymbols(void);

/* The number of symbols that are loaded. */
ZEPH_API int16_t CVGetCustomSymbolCount(void);

/* Fills `buffer` of `size` bytes with a symbol's name and zeros. Symbols count from 0 in the order of their names,
 * ignoring case; any other index gives an empty name. */
ZEPH_API void CVGetCustomSymbolName(int16_t index, char* buffer, int16_t size);

/* ---- Line styles */

/* One more than the highest line style; 3 when the line-style file is missing. */
ZEPH_API int16_t CVGetLineStyleCount(void);

/* Whether ZEPH_PEN_INTERLEAVED makes a difference to a line style. */
ZEPH_API ZephBool CVCanInterleavePen(int32_t style);

#endif
