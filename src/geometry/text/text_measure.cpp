/*
 * Measures text blocks and searches for the font size that fits a frame. The measurer holds one
 * selected font, and its answers apply to that font, so each measurement here follows a selection.
 * Fitting finds the widest line, then a size by height, and finally lowers that size by width.
 */
#include "geometry/text/text_measure.h"

#include <algorithm>
#include <cmath>

#include "frame/numeric.h"
#include "geometry/text/text_lines.h"

namespace zeph {
namespace {

constexpr std::int16_t kTrialSize = 12;

// Selects the font at a size and returns the size that the device made of it.
int realise(FontMeasurer& fonts, FontStyle font, int size) {
  // The font is a copy, so trying sizes leaves the caller's font as it was.
  font.size = static_cast<std::int16_t>(size);
  fonts.select(font);
  return fonts.realisedSize();
}

// The largest size whose lines are no higher than `height`. Each try is scaled from the last one.
std::optional<int> sizeForHeight(FontMeasurer& fonts, const FontStyle& font, double height) {
  const int target = util_RoundClamp16(height);
  std::optional<int> best;
  int size = kMinFontSize;
  for (int low = kMinFontSize, high = kMaxFontSize; low <= high;) {
    size = std::clamp(size, low, high);
    const int realised = realise(fonts, font, size);
    const int lineHeight = fonts.lineHeight();
    if (lineHeight > target) {
      // The device may realise another size than the one asked for. Taking the bound from both
      // skips sizes between them and narrows the range on each try, so the search ends.
      high = std::min(size, realised) - 1;
    } else {
      best = realised;
      low = std::max(size, realised) + 1;
    }
    if (lineHeight != 0) size = util_RoundClamp16(height * std::max(size, realised) / lineHeight);
  }
  return best;
}

// The largest size up to `size` at which the line is no wider than `width`, or else the smallest there is.
int sizeWithinWidth(FontMeasurer& fonts, const FontStyle& font, int size, std::string_view line, double width) {
  int best = realise(fonts, font, size);
  if (fonts.width(line) <= width) return size;
  while (--size > 0) {
    const int realised = realise(fonts, font, size);
    // Not smaller than the font already measured, so measuring it again gains nothing.
    if (realised >= best) continue;
    best = realised;
    if (fonts.width(line) <= width) break;
  }
  return best;
}

// Of the sizes up to `size` that have the same line height, the one at which the line comes nearest to `width`.
int sizeNearestWidth(FontMeasurer& fonts, const FontStyle& font, int size, std::string_view line, double width) {
  int best = realise(fonts, font, size);
  const int lineHeight = fonts.lineHeight();
  double bestMiss = std::abs(fonts.width(line) - width);
  while (--size > 0) {
    const int realised = realise(fonts, font, size);
    if (realised >= best) continue;
    // A lower line would no longer fill the height that was fitted first.
    if (fonts.lineHeight() != lineHeight) break;
    if (const double miss = std::abs(fonts.width(line) - width); miss < bestMiss) {
      best = realised;
      bestMiss = miss;
    }
  }
  return best;
}

}  // namespace

TextLines txt_CountLines(FontMeasurer& fonts, std::string_view text, const FontStyle& font) {
  fonts.select(font);
  TextLines lines;
  while (!text.empty()) {
    const std::string_view line = txt_TakeLine(text);
    const int width = fonts.width(line);
    // The first line is taken even at width 0. `widest` is a view into the caller's text and must
    // not outlive it.
    if (++lines.count == 1 || width > lines.width) {
      lines.widest = line;
      lines.width = width;
    }
  }
  return lines;
}

RectD txt_MeasureTextBlock(FontMeasurer& fonts, FontStyle font, std::string_view text, PointD origin,
                           const TextMeasureOptions& options) {
  font.size = std::clamp(font.size, kMinFontSize, kMaxFontSize);
  // The device's smallest version of this face is still larger than the size wanted, so a scalable
  // face is used.
  if (!options.unscaled && font.size < realise(fonts, font, kMinFontSize)) fonts.selectScalable(font);

  const TextLines lines = txt_CountLines(fonts, text, font);
  const int deviceHeight = std::max(fonts.lineHeight(), 1);
  const double lineHeight = font.height != 0 && !options.fixed ? font.height : deviceHeight;
  // Device width scaled to the wanted line height: 100 wide at 15 high becomes 200 at 30, or 240
  // when widened.
  const double width = lineHeight * lines.width / deviceHeight * (options.widen ? kTextWidening : 1);
  return {origin.x, origin.y, origin.x + width, origin.y + lineHeight * txt_BlockHeight(lines.count, options.spacing)};
}

RectD txt_SingleLineRect(RectD frame, std::string_view text, LineSpacing spacing) {
  frame.y2 = frame.y1 + (frame.y2 - frame.y1) / txt_BlockHeight(obj_CountTextLines(text), spacing);
  return frame;
}

std::optional<FontStyle> txt_FitFontToFrame(FontMeasurer& fonts, const RectD& frame, std::string_view text,
                                            LineSpacing spacing, bool widen, FontStyle font) {
  font.size = kTrialSize;
  // The line that is widest at the trial size stands for the whole text from here on, so each
  // later try measures one line.
  const std::string_view widest = txt_CountLines(fonts, text, font).widest;
  const PointD room = rect_SizeD(txt_SingleLineRect(frame, text, spacing));
  const double width = room.x != 0 ? room.x : 1;
  // A height of 0 would count as having no height value when the text is measured.
  font.height = room.y != 0 ? room.y : 1;

  auto size = sizeForHeight(fonts, font, font.height);
  if (!size && fonts.selectScalable(font)) size = sizeForHeight(fonts, font, font.height);
  if (!size) return std::nullopt;

  // Without `widen` the aim is the width before widening: 100 for a frame 120 wide.
  font.size = util_Saturate<std::int16_t>(widen ? sizeWithinWidth(fonts, font, *size, widest, width)
                                                : sizeNearestWidth(fonts, font, *size, widest, width / kTextWidening));
  return font;
}

}  // namespace zeph
