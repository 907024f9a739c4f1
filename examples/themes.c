/*
 * Loads a census file into one static array, offers it to a map through two callbacks, and builds
 * themes and legends from its columns. bindCensus comes first: it fills the array and registers
 * the column ids that the themes name. addTheme then picks a function from THEMES by type, which
 * completes a record for CVCreateTheme, and drawLegend takes its titles from the same table. The
 * array is shared by the whole process, so binding again replaces the rows that every earlier
 * callback reads.
 */
#include "themes.h"

#include <stdio.h>
#include <string.h>

#include "shapes.h"

/* ---- The host's data. The library knows its columns by these ids, and asks for their values. */

enum { NAME = 1, REGION, IN_1900, IN_1960, IN_2020, ADDED_BY_1960, ADDED_BY_2020, GROWTH, COLUMN_END };

/* The slots for 0 and NAME stay null. bindCensus starts its loop at REGION and so does not read
   them. */
static const char* const COLUMN_NAMES[COLUMN_END] = {[REGION] = "census region",
                                                     [IN_1900] = "1900",
                                                     [IN_1960] = "1960",
                                                     [IN_2020] = "2020",
                                                     [ADDED_BY_1960] = "added by 1960",
                                                     [ADDED_BY_2020] = "added by 2020",
                                                     [GROWTH] = "growth"};

typedef struct State {
  char name[32];
  char region[32];
  /* Indexed directly by column id, so giveNumber needs no translation; the slots below IN_1900
     hold nothing. */
  double numbers[COLUMN_END];
} State;

enum { MAX_STATES = 60 };
static State census[MAX_STATES];
static int stateCount;

/* Fills census from the start and leaves the number of complete rows in stateCount. Reading ends
   at the end of the file, at the first row that does not give all five fields, or after MAX_STATES
   rows. */
static void readCensus(const char* path) {
  FILE* file = fopen(path, "r");
  /* Skips the heading line. The suppressed conversion counts as no field, so success returns 0 and
     only EOF, as from an empty file, is a failure. */
  check(file && fscanf(file, "%*[^\n]") != EOF, NULL);
  for (stateCount = 0; stateCount < MAX_STATES; stateCount++) {
    State* state = &census[stateCount];
    double* n = state->numbers;
    /* The leading space eats the line break left by the row before. A name runs up to a tab and
       may hold spaces, but a region ends at the first white space. The width 31 leaves room for
       the terminator in 32 bytes. */
    if (fscanf(file, " %31[^\t] %31s %lf %lf %lf", state->name, state->region, &n[IN_1900], &n[IN_1960], &n[IN_2020]) !=
        5)
      break;
    /* Relies on the three year ids being consecutive in the enum. A 5.5 in the file becomes 5500. */
    for (int year = IN_1900; year <= IN_2020; year++) n[year] *= 1000;
    n[ADDED_BY_1960] = n[IN_1960] - n[IN_1900];
    n[ADDED_BY_2020] = n[IN_2020] - n[IN_1960];
    /* Whole per cent, cut towards zero: from 4000 to 5100 is 1100 more, 27.5 per cent, stored as
       27. */
    n[GROWTH] = (int)(100 * n[ADDED_BY_2020] / n[IN_1960]);
  }
  fclose(file);
}

/* Past the last row it is the end flag that says so, while the return value stays 1 and the buffer
   is left alone. Any column but NAME gets the region, so another text column would need a case
   here. */
static ZephBool giveText(int32_t row, const char* key, const char* refineKey, uint32_t column, char* buffer,
                         int32_t size, ZephBool* skip, ZephBool* end) {
  (void)key, (void)refineKey, (void)skip;
  *end = row >= stateCount;
  if (!*end) snprintf(buffer, (size_t)size, "%s", column == NAME ? census[row].name : census[row].region);
  return 1;
}

static ZephBool giveNumber(int32_t row, const char* key, const char* refineKey, uint32_t column, double* number,
                           ZephBool* skip, ZephBool* end) {
  (void)key, (void)refineKey, (void)skip;
  *end = row >= stateCount;
  if (!*end) *number = census[row].numbers[column];
  return 1;
}

void bindCensus(ZephMap map, ZephGeoTable features, const char* path) {
  readCensus(path);
  /* Shown in docs/binding.md. */
  CVSetDataSourceCallbacks(map, giveText, giveNumber, NULL, NULL);
  /* Takes in every id from REGION to GROWTH, so a new column needs a place before COLUMN_END and a
     name in COLUMN_NAMES. NAME is left out because it serves as the key. */
  for (uint32_t id = REGION; id < COLUMN_END; id++) {
    check(
        CVAddDynamicColumn(map, id, NAME, 0, COLUMN_NAMES[id], id == REGION ? ZEPH_COMBINE_TEXT : ZEPH_COMBINE_SUM, 0),
        map);
  }
  check(CVBindLayer(map, features, NULL, NULL, NAME, 0, NULL, 0, 0, NULL, ZEPH_BIND_MATCH), map);
  /* End of what docs/binding.md shows. */

  const ZephNumberFormat grouped = {0, 1, 3, ".", ",", 1};
  CVInitDrawParams(map, 1, &grouped, &(ZephCurrencyFormat){grouped, 0, "$"});
}

/* ---- Themes. Each says what it wants, has the rest computed from the data, and chooses its styles. */

static const ZephPen WHITE_LINE = {
    .style = ZEPH_PEN_SOLID, .width = ZEPH_PEN_FIRST_POINT_WIDTH + 7, .colour = 0xFFFFFF};
static const ZephPen DARK_LINE = {.style = ZEPH_PEN_SOLID, .width = ZEPH_PEN_FIRST_POINT_WIDTH + 4, .colour = 0x3C4650};
/* One colour for each census, oldest first. Bars and pies share them, so their columns must keep
   that order. */
static const uint32_t ERA_COLOURS[] = {0x27597A, 0x62B0B8, 0xEE9A48};

static ZephBrush solid(uint32_t colour) { return (ZephBrush){.pattern = ZEPH_BRUSH_SOLID, .foreColour = colour}; }

/* Sets only the first column: a theme of several must fill columns[1] and onwards before calling
   this. */
static void compute(ZephMap map, ZephLayer states, ZephThemeRecord* record, uint32_t firstColumn) {
  record->columns[0] = firstColumn;
  check(CVComputeThemeInfo(map, states, record), map);
}

/* Entry 0 is "all others", so lastEntry 6 means seven entries and needs seven colours. The styles
   are set after compute, which fills in default ones. */
static void chooseRanges(ZephMap map, ZephLayer states, ZephThemeRecord* record) {
  static const uint32_t colours[] = {0xEEEEEE, 0xFBF3CE, 0xCFE6B8, 0x8ACBB8, 0x4BA3B8, 0x2C6FA0, 0x233F78};
  record->as.ranges.method = ZEPH_RANGES_EQUAL_COUNT;
  record->as.ranges.lastEntry = 6;
  compute(map, states, record, GROWTH);
  for (int i = 0; i <= record->as.ranges.lastEntry; i++) {
    record->as.ranges.entries[i].brush = solid(colours[i]);
    record->as.ranges.entries[i].borderPen = WHITE_LINE;
  }
}

/* The assignment clears every field that it does not name, brushes included, so the brushes have
   to follow it. */
static void chooseBars(ZephMap map, ZephLayer states, ZephThemeRecord* record) {
  record->as.bars = (ZephBarTheme){.itemCount = 3,
                                   .horizontal = ZEPH_CHART_CENTRED,
                                   .vertical = ZEPH_CHART_CENTRED,
                                   .sizeMode = ZEPH_SIZE_BY_VALUE,
                                   .outline = DARK_LINE,
                                   .size = 72,
                                   .width = 19,
                                   .sizeUnit = ZEPH_UNIT_POINT,
                                   .scaling = ZEPH_SCALE_SQUARE_ROOT};
  for (int i = 0; i < 3; i++) record->as.bars.brushes[i] = solid(ERA_COLOURS[i]);
  record->columns[1] = IN_1960;
  record->columns[2] = IN_2020;
  compute(map, states, record, IN_1900);
}

/* The slices are parts of a whole, unlike the bars, which show totals. With 1000, 1500 and 2200
   people at the three censuses they are 1000, 500 and 700, which add up to the latest 2200. */
static void choosePies(ZephMap map, ZephLayer states, ZephThemeRecord* record) {
  record->as.pies = (ZephPieTheme){.itemCount = 3,
                                   .horizontal = ZEPH_CHART_CENTRED,
                                   .vertical = ZEPH_CHART_CENTRED,
                                   .sizeMode = ZEPH_SIZE_BY_VALUE,
                                   .clockwise = 1,
                                   .outline = WHITE_LINE,
                                   .startAngle = 90,
                                   .size = 84,
                                   .sizeUnit = ZEPH_UNIT_POINT,
                                   .scaling = ZEPH_SCALE_SQUARE_ROOT};
  for (int i = 0; i < 3; i++) record->as.pies.brushes[i] = solid(ERA_COLOURS[i]);
  record->columns[1] = ADDED_BY_1960;
  record->columns[2] = ADDED_BY_2020;
  compute(map, states, record, IN_1900);
}

/* Starts from the library's default style, so that the symbol's other fields hold usable values. */
static void chooseSymbols(ZephMap map, ZephLayer states, ZephThemeRecord* record) {
  enum { DISC = 35 };
  ZephStyleSet defaults = {0};
  CVGetDefaultStyleSet(&defaults, 1);
  defaults.symbol.code = DISC;
  defaults.symbol.size = 48;
  defaults.symbol.colour = 0xD2603C;
  defaults.symbol.font.halo = 1;
  record->as.symbols.positive = record->as.symbols.negative = defaults.symbol;
  compute(map, states, record, IN_2020);
}

static void chooseValues(ZephMap map, ZephLayer states, ZephThemeRecord* record) {
  static const uint32_t colours[] = {0xEEEEEE, 0xE9C46A, 0x6C93BF, 0xE08E79, 0x7FB7A4};
  enum { COLOURS = sizeof colours / sizeof colours[0] };
  compute(map, states, record, REGION);
  /* The number of entries is known only after compute, as it depends on the regions found. The
     colours therefore repeat: entry 5 takes colours[0] again, and entry 6 colours[1]. */
  for (int i = 0; i <= record->as.values.lastEntry; i++) {
    record->as.values.entries[i].brush = solid(colours[i % COLOURS]);
    record->as.values.entries[i].borderPen = WHITE_LINE;
  }
}

static void chooseDots(ZephMap map, ZephLayer states, ZephThemeRecord* record) {
  compute(map, states, record, IN_2020);
  /* Set after compute, so it replaces whatever value was computed. At 10000 a dot, 5,000,000
     people make 500 dots. */
  record->as.dots.dotValue = 10000;
}

/* Indexed by the ZEPH_THEME_ value itself. A type without a row here has no function to call, so
   addTheme must be given one of these six. */
static const struct {
  void (*choose)(ZephMap, ZephLayer, ZephThemeRecord*);
  const char* title;
  const char* subtitle;
} THEMES[] = {[ZEPH_THEME_RANGES] = {chooseRanges, "Population growth", "1960 to 2020, per cent"},
              [ZEPH_THEME_BARS] = {chooseBars, "Population", "at three censuses"},
              [ZEPH_THEME_PIES] = {choosePies, "Population", "and when it was reached"},
              [ZEPH_THEME_SYMBOLS] = {chooseSymbols, "Population", "in 2020"},
              [ZEPH_THEME_DOTS] = {chooseDots, "Population", "in 2020"},
              [ZEPH_THEME_VALUES] = {chooseValues, "Census regions", ""}};

ZephLayer addTheme(ZephMap map, ZephLayer states, uint16_t type) {
  ZephThemeRecord record = {.type = type, .fromTable = 1};
  THEMES[type].choose(map, states, &record);
  ZephLayer theme;
  check(CVCreateTheme(map, states, &record, &theme), map);
  return theme;
}

/* Draws nothing when the map has no layers or its top layer is not a theme. */
void drawLegend(ZephMap map, ZephContext context, ZephPoint32 corner) {
  ZephLayer theme;
  if (!CVGetLayerList(map, &theme, 1) || !CVIsLayerKind(map, theme, ZEPH_LAYER_THEME)) return;
  ZephThemeRecord record = {0};
  check(CVGetThemeInfoByMask(map, theme, ZEPH_THEME_INFO_TYPE, &record), map);

  ZephLegendInfo legend;
  check(CVGetLegendInfo(map, theme, 0, 0, &legend), map);
  strcpy(legend.title, THEMES[record.type].title);
  strcpy(legend.subtitle, THEMES[record.type].subtitle);
  legend.titleFont.styleBits = ZEPH_FONT_BOLD;
  legend.titleFont.size = 14;
  legend.subtitleFont.size = legend.rowFont.size = 12;
  legend.rows[0].shown = record.type == ZEPH_THEME_DOTS; /* The others have nothing to say of "all others". */

  int32_t height, width;
  /* Measured after the fonts and rows are changed, since they decide the size. Height comes before
     width in this call. For a corner at (780, 400) and a legend 200 wide and 120 high, drawing
     starts at (580, 280). */
  CVMeasureLegend(map, context, context, theme, &legend, &height, &width);
  CVDrawLegend(map, context, context, corner.x - width, corner.y - height, theme, &legend);
}
