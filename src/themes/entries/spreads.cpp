/*
 * Interpolates colours or sizes over the entries from 1 to the last, leaving entry 0 alone.
 * thm_SpreadStyles reads the two end values from the entries themselves, has thm_SpreadColours or
 * thm_SpreadSizes work out a list, and writes that list back over the same entries. The dominant
 * class decides which style field is read and written. Afterwards the entries are marked, because
 * thm_GetRangeBrush and its like go by those marks when another class is dominant.
 */
#include "themes/entries/spreads.h"

#include <cmath>

#include "frame/numeric.h"
#include "frame/styles/style_apply.h"
#include "platform/device/primitives.h"
#include "themes/entries/colours.h"

namespace zeph {
namespace {

// Divides before it multiplies, in whole numbers, so fractions are lost: 0 to 255 in 4 steps gives
// 63, 126 and 189. The last colour is therefore not computed here; thm_SpreadColours stores it as
// given.
Colour mixRgb(Colour first, Colour last, int step, int steps) {
  const auto channel = [&](int (*of)(Rgb)) { return of(first) + (of(last) - of(first)) / steps * step; };
  return thm_QuantiseColour(channel(rgb_Red), channel(rgb_Green), channel(rgb_Blue));
}

Colour mixHsv(Colour first, Colour last, int step, int steps) {
  Hsv from = thm_RgbToHsv(first);
  Hsv to = thm_RgbToHsv(last);
  // The short way round the circle of hues.
  if (std::abs(to.hue - from.hue) > kHueCircle / 2) (to.hue > from.hue ? from : to).hue += kHueCircle;
  // A raised hue is not brought back here: 0.9 to 0.1 of the circle runs as 0.9 to 1.1, so
  // thm_HsvToRgb can get hues past the full circle.
  const auto mix = [&](double a, double b) { return a + (b - a) / steps * step; };
  return thm_HsvToRgb({mix(from.hue, to.hue), mix(from.saturation, to.saturation), mix(from.value, to.value)});
}

// 1 for the first entry.
double positionOnScale(int entry, SizeScaling scaling) {
  if (scaling == SizeScaling::SquareRoot) return std::sqrt(entry);
  // The 9 makes the logarithm start at 1 too, log10(1 + 9); thm_SpreadSizes subtracts that 1.
  return scaling == SizeScaling::Logarithmic ? std::log10(entry + 9) : entry;
}

// Must choose the same field as giveColour, or a spread would read one colour and overwrite
// another.
Colour colourOf(const ThemePart& part, const StyleBlock& styles) {
  if (part.dominantClass == ObjectClass::Points) return styles.symbol.colour;
  if (part.dominantClass != ObjectClass::Regions) return styles.linePen.colour;
  return part.spread.colours == ColourSpread::HsvOfBackColours ? styles.brush.backColour : styles.brush.foreColour;
}

void giveColour(const ThemePart& part, StyleBlock& styles, Colour colour) {
  if (part.dominantClass == ObjectClass::Points) {
    sty_ApplySymbol(styles.symbol, {.colour = colour}, kApplySymbolColour);
  } else if (part.dominantClass != ObjectClass::Regions) {
    styles.linePen.colour = colour;
  } else if (part.spread.colours == ColourSpread::HsvOfBackColours) {
    sty_ApplyBrush(styles.brush, {.backColour = colour}, kApplyBrushBackColour);
  } else {
    styles.brush.foreColour = colour;
  }
}

void spreadColoursBetween(ThemePart& part, int first, Colour from, int last, Colour to) {
  int entry = first;
  for (const Colour colour : thm_SpreadColours(from, to, last - first + 1, part.spread.colours))
    giveColour(part, part.entries[entry++].styles, colour);
}

void spreadColours(ThemePart& part) {
  const int last = part.lastEntry();
  const int middle = part.spread.middleEntry;
  const Colour from = colourOf(part, part.entries[1].styles);
  const Colour to = colourOf(part, part.entries[last].styles);
  // A middle entry at or outside the ends means a single run. With 5 entries and the middle at 3,
  // entries 1 to 3 run towards the middle colour and 3 to 5 away from it. Entry 3 is written twice
  // with that same colour, which comes from middleStyles and not from the entry.
  if (middle <= 1 || middle >= last) return spreadColoursBetween(part, 1, from, last, to);

  const Colour through = colourOf(part, part.spread.middleStyles);
  spreadColoursBetween(part, 1, from, middle, through);
  spreadColoursBetween(part, middle, through, last, to);
}

void spreadSizes(ThemePart& part) {
  const int last = part.lastEntry();
  if (part.dominantClass == ObjectClass::Regions) {
    // A brush has no size: all but the last look like the first.
    for (int i = 2; i < last; ++i) part.entries[i].styles.brush.foreColour = part.entries[1].styles.brush.foreColour;
    return;
  }

  // Returns a reference, so it serves both to read the ends and to store the results.
  const auto sizeOf = [&](int entry) -> std::uint16_t& {
    StyleBlock& styles = part.entries[entry].styles;
    return part.dominantClass == ObjectClass::Points ? styles.symbol.size : styles.linePen.width;
  };
  int entry = 1;
  for (const std::uint16_t size : thm_SpreadSizes(sizeOf(1), sizeOf(last), last, part.spread.sizes))
    sizeOf(entry++) = size;
}

}  // namespace

std::vector<Colour> thm_SpreadColours(Colour first, Colour last, int count, ColourSpread way) {
  // Filling with the first colour settles a count of 1. The loop runs from a count of 3 on, so its
  // divisor is at least 2.
  std::vector<Colour> colours(count, first);
  if (count > 1) colours.back() = last;
  const auto mix = way == ColourSpread::Rgb ? mixRgb : mixHsv;
  for (int i = 1; i < count - 1; ++i) colours[i] = mix(first, last, i, count - 1);
  return colours;
}

std::vector<std::uint16_t> thm_SpreadSizes(double first, double last, int count, SizeScaling scaling) {
  // At a count of 1 the divisor would be 0. From 2 to 10 over 4 entries by square root, the
  // positions 1, 1.41, 1.73 and 2 give a slope of 8 and the sizes 2, 5, 8 and 10.
  const double slope = count > 1 ? (last - first) / (positionOnScale(count, scaling) - 1) : 0;
  std::vector<std::uint16_t> sizes(count);
  for (int i = 0; i < count; ++i)
    sizes[i] = util_Saturate<std::uint16_t>(util_Round32(first + slope * (positionOnScale(i + 1, scaling) - 1)));
  return sizes;
}

void thm_SpreadStyles(ThemePart& part) {
  if (part.spread.mode == SpreadMode::None || part.lastEntry() < 1) return;
  if (part.spread.mode == SpreadMode::Colours) {
    spreadColours(part);
  } else {
    spreadSizes(part);
  }

  // A mark that an earlier spread left on another style stays.
  const bool brushes = part.dominantClass == ObjectClass::Regions;
  const bool symbols = part.dominantClass == ObjectClass::Points;
  for (ThemeRange& entry : std::span(part.entries).subspan(1)) {
    entry.spreadBrush |= brushes;
    entry.spreadSymbol |= symbols;
    entry.spreadPen |= !brushes && !symbols;
  }
}

}  // namespace zeph
