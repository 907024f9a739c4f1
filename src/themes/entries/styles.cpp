/*
 * Gives new entries their starting styles, repairs styles that are out of range, and lays an
 * entry's style over that of a feature. thm_ApplyEntryStyles picks getters by the kind of object,
 * and thm_GetRangeColour asks the same getters for a single colour. A getter changes a style that
 * the caller has already filled, so whatever the entry does not decide stays. How much it decides
 * can depend on the dominant class, the part's styleKind, its spread mode and the marks left by
 * thm_SpreadStyles.
 */
#include "themes/entries/styles.h"

#include <array>

#include "display/styles/brush_patterns.h"
#include "frame/styles/default_styles.h"
#include "geometry/map_object.h"
#include "themes/entries/colours.h"

namespace zeph {
namespace {

constexpr std::array<Colour, 12> kBaseColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0xFFFF00, 0x00FFFF,
                                                 0x800000, 0x008000, 0x000080, 0x800080, 0x808000, 0x008080};
constexpr std::array<Colour, 5> kGreys = {kBlack, 0x404040, kGrey, kSilver, kWhite};
constexpr std::array<std::uint16_t, 6> kMonochromeShapes = {32, 34, 33, 36, 37, 35};

constexpr std::uint16_t kEntrySymbol = 36;
constexpr std::uint16_t kAllOthersSymbol = 40;
constexpr std::uint16_t kEntrySymbolSize = 12;

// Past the base colours come the same colours, paler, halving the saturation each time round.
constexpr std::size_t kShades = 3;

// The first patterns are used once, and the rest over and over.
constexpr std::size_t kOpeningPatterns = 8;
// Serves as a modulus, so kFillPatternCycle has to be greater than kOpeningPatterns.
constexpr std::size_t kRepeatingPatterns = kFillPatternCycle - kOpeningPatterns;

constexpr std::uint32_t kMaxPattern = 255;

// Counts n from 0. For n = 30 the colour is number 30 % 12 = 6 with 30 / 12 % 3 = 2 halvings, a
// quarter of its saturation; at n = 36 the full colours return. Without halvings the conversion is
// skipped, and the base colour stays exact.
void giveColour(StyleBlock& styles, std::size_t n) {
  Colour colour = kBaseColours[n % kBaseColours.size()];
  if (const std::size_t halvings = n / kBaseColours.size() % kShades; halvings > 0) {
    Hsv paler = thm_RgbToHsv(colour);
    paler.saturation /= 1U << halvings;
    colour = thm_HsvToRgb(paler);
  }
  styles.linePen.colour = styles.brush.foreColour = styles.font.foreColour = styles.symbol.colour = colour;
}

void giveMonochrome(StyleBlock& styles, std::size_t n) {
  // After a full cycle, n = kFillPatternCycle comes back to pattern 8, not to 0.
  const std::size_t pattern = n < kOpeningPatterns ? n : kOpeningPatterns + (n - kOpeningPatterns) % kRepeatingPatterns;
  styles.brush = {.pattern = kBrushFirstBitmap + static_cast<std::int32_t>(pattern), .backColour = kWhite};
  // Lines leave out the last grey, white. Symbols do use it: their grey moves on after six shapes,
  // so n = 7 has the second shape in the second grey, and the same pair returns after 30 entries.
  styles.linePen.colour = kGreys[n % (kGreys.size() - 1)];
  styles.symbol.code = kMonochromeShapes[n % kMonochromeShapes.size()];
  styles.symbol.colour = kGreys[n / kMonochromeShapes.size() % kGreys.size()];
}

// A width of 0 passes; a pattern of 0 does not.
bool isSound(const PenStyle& pen) {
  return pen.width <= kPenMaxWidth && pen.pattern >= 1 && pen.pattern <= kMaxPattern;
}

// One bad field replaces the whole style. Border pens fall back to kDefaultPen, the others to the
// part's own defaults.
void repair(const ThemePart& part, StyleBlock& styles) {
  const SymbolStyle& symbol = styles.symbol;
  if (styles.brush.pattern < 1 || styles.brush.pattern > static_cast<int>(kMaxPattern))
    styles.brush = part.defaultBrush;
  if (!isSound(styles.linePen)) styles.linePen = part.defaultPen;
  if (symbol.code > INT16_MAX || symbol.size < 1 || symbol.size > kMaxSymbolSize) styles.symbol = part.defaultSymbol;
  if (!isSound(styles.borderPen)) styles.borderPen = kDefaultPen;
}

// Pens and symbols follow one rule; `size` is the field that a theme of sizes varies.
template <class Style>
void takeStyle(const ThemePart& part, bool isDominant, bool wasSpread, const Style& own, const Style& base,
               std::uint16_t Style::*size, Style& style) {
  // For the dominant class the part's styleKind decides. Another class takes the entry's style
  // whole if a spread has marked it, and otherwise the colour alone.
  const bool whole = isDominant ? part.styleKind == StyleKind::Whole : wasSpread;
  if (whole && (!isDominant || part.spread.mode == SpreadMode::None)) {
    style = own;
    return;
  }

  // From here on, whole implies the dominant class with a spread in force. The base replaces the
  // caller's style, then one field comes from the entry: in a spread of sizes, a line gets the
  // default pen with its own width.
  if (whole) style = base;
  const bool sized = whole ? part.spread.mode == SpreadMode::Sizes : part.styleKind == StyleKind::SizeOnly;
  if (isDominant && sized) {
    style.*size = own.*size;
  } else {
    style.colour = own.colour;
  }
}

}  // namespace

StyleBlock thm_DefaultItemStyles(int entry, Palette palette) {
  // Supplies what is not set below, such as the border pen.
  StyleBlock styles = sty_Defaults().object;
  styles.symbol = {.code = kEntrySymbol,
                   .size = kEntrySymbolSize,
                   .kind = SymbolKind::Font,
                   .font = {.face = sty_DefaultSymbolFace(), .backColour = kWhite}};
  if (entry < 1) {
    styles.brush = kNullBrush;
    styles.symbol.code = kAllOthersSymbol;
  } else if (palette == Palette::Colours) {
    giveColour(styles, entry - 1);
  } else {
    giveMonochrome(styles, entry - 1);
  }
  return styles;
}

void thm_RepairStyles(ThemePart& part) {
  // The middle style is not one of the entries, but a spread through the middle reads its colour.
  repair(part, part.spread.middleStyles);
  for (ThemeRange& entry : part.entries) repair(part, entry.styles);
}

// The getters below read part.dominantClass directly, so a class found through the table does not
// reach them unless it is stored there.
ObjectClass thm_GetDominantClass(const ThemePart& part) {
  if (part.dominantClass != ObjectClass::Unknown || !part.table) return part.dominantClass;
  return layer_GetDominantKind(*part.table);
}

void thm_GetRangeBrush(const ThemePart& part, int entry, BrushStyle& brush) {
  const BrushStyle& own = part.entries[entry].styles.brush;
  // An entry without a fill leaves the caller's brush as it is.
  if (own.pattern == 0 || own.pattern == kBrushNone) return;

  if (part.dominantClass != ObjectClass::Regions) {
    if (part.entries[entry].spreadBrush) brush = own;
  } else if (part.styleKind == StyleKind::Whole) {
    // Spreads begin at entry 1, so entry 0 gives its own brush whole. In a spread of colours the
    // others give the default brush with their own foreground; in a spread of sizes they change
    // nothing.
    const SpreadMode spread = entry == 0 ? SpreadMode::None : part.spread.mode;
    if (spread == SpreadMode::Sizes) return;
    brush = spread == SpreadMode::Colours ? part.defaultBrush : own;
  } else if (part.styleKind == StyleKind::SizeOnly) {
    return;
  }
  brush.foreColour = own.foreColour;
}

// With class Other the pen does not count as dominant. A spread still reaches it, since
// thm_SpreadStyles sets spreadPen for that class too, and the pen is then taken whole.
void thm_GetRangePen(const ThemePart& part, int entry, PenStyle& pen) {
  const ThemeRange& own = part.entries[entry];
  takeStyle(part, part.dominantClass == ObjectClass::Lines, own.spreadPen, own.styles.linePen, part.defaultPen,
            &PenStyle::width, pen);
}

void thm_GetRangeBorderPen(const ThemePart& part, int entry, PenStyle& pen) {
  if (part.styleKind == StyleKind::Whole) pen = part.entries[entry].styles.borderPen;
}

void thm_GetRangeSymbol(const ThemePart& part, int entry, SymbolStyle& symbol) {
  const ThemeRange& own = part.entries[entry];
  takeStyle(part, part.dominantClass == ObjectClass::Points, own.spreadSymbol, own.styles.symbol, part.defaultSymbol,
            &SymbolStyle::size, symbol);
  // A bitmap would look the same in every entry unless it takes the colour.
  if (own.spreadSymbol && symbol.kind == SymbolKind::Bitmap)
    symbol.bitmapOptions |= own.styles.symbol.bitmapOptions & kBitmapApplyColour;
}

Colour thm_GetRangeColour(const ThemePart& part, int entry) {
  // The brush needs a starting value because thm_GetRangeBrush can return without setting a
  // colour.
  StyleBlock styles{.brush = kDefaultBrush};
  switch (part.dominantClass) {
    case ObjectClass::Other:
    case ObjectClass::Lines: thm_GetRangePen(part, entry, styles.linePen); return styles.linePen.colour;
    case ObjectClass::Points: thm_GetRangeSymbol(part, entry, styles.symbol); return styles.symbol.colour;
    case ObjectClass::Regions: thm_GetRangeBrush(part, entry, styles.brush); return styles.brush.foreColour;
    case ObjectClass::Unknown: break;
  }
  return kBlack;
}

void thm_ApplyEntryStyles(const ThemePart& part, int entry, const MapObject& object, StyleBlock& style) {
  if (object.kind() == ObjType::Point) {
    thm_GetRangeSymbol(part, entry, style.symbol);
  } else if (object.kind() == ObjType::Text) {
    // Text takes the colour that the dominant class would get, be it from a pen, a symbol or a
    // brush.
    style.font.foreColour = thm_GetRangeColour(part, entry);
    if (style.font.box) style.font.backColour = style.font.foreColour;
  } else {
    thm_GetRangePen(part, entry, style.linePen);
    // Objects without a brush end here, so they get no border pen either.
    if (!obj_HasBrush(object)) return;
    thm_GetRangeBrush(part, entry, style.brush);
    thm_GetRangeBorderPen(part, entry, style.borderPen);
  }
}

}  // namespace zeph
