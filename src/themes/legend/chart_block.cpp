/*
 * Measures and draws the chart sample with its captions and leader lines. The constructor does the
 * measuring, and its order matters: the font is selected first, measureSample sets the sample and
 * the radii, and chooseCaptions then builds on both. draw works from those stored results and lays
 * out to the same spacings, so a change to one side needs the same change on the other. A sample
 * over the limit gets a notice in place of captions.
 */
#include "themes/legend/chart_block.h"

#include <algorithm>

#include "display/map/view.h"
#include "display/styles/text/fonts.h"
#include "display/styles/text/text_effects.h"
#include "frame/styles/device_resolution.h"
#include "messages/themes.h"
#include "themes/charts/layout.h"
#include "themes/charts/sizes.h"
#include "themes/legend/swatches.h"
#include "themes/legend/texts.h"

namespace zeph {
namespace {

constexpr int kMaxSampleInches = 2;

// In points.
constexpr double kSpacing = 6;
constexpr double kSideMargin = 8;
// Two of them lie between the sample and the bend of the leader lines, the third between the bend
// and the widest caption.
constexpr int kSpacingsBesideCaptions = 3;

constexpr PenStyle kLeaderPen = {.width = 1, .pattern = kPenSolid, .colour = kSilver};

}  // namespace

ChartBlock::ChartBlock(DrawState& state, const Theme& theme, double sizeFactor) : state_(state), theme_(theme) {
  // The metrics here and the text widths below are those of the selected font.
  font_Select(state, theme.legend.rowFont);
  font_ = text_GetLineMetrics(state);
  const SizeMode mode = theme.part.charts.sizeMode;
  // Charts of a fixed size do not follow the view, so their factor is 1.
  measureSample(mode == SizeMode::Fixed ? 1 : sizeFactor);

  size_ = sample_;
  const int padding = kSpacingsBesideCaptions * unit_PointsToDeviceX(kSpacing);
  if (tooLarge_) {
    size_.height += font_.height() + unit_PointsToDeviceY(kSpacing);
    size_.width = std::max(size_.width, text_GetWidth(state, res_GetString(msg::LegendSampleTooLarge)) + padding);
  } else if (mode == SizeMode::ByValue) {
    chooseCaptions(sizeFactor);
    // Leaves room for the captions when drawCaptions has to push them apart by this same line
    // height.
    size_.height = std::max(size_.height, (font_.externalLeading + font_.ascent) * static_cast<int>(captions_.size()));
    size_.width += captionWidth_ + padding;
  }
  size_.height += unit_PointsToDeviceY(kSpacing);
  size_.width += 2 * unit_PointsToDeviceX(kSideMargin);
}

void ChartBlock::measureSample(double sizeFactor) {
  const ChartSettings& charts = theme_.part.charts;
  const DeviceResolution resolution = dev_GetResolution();
  // Also records in tooLarge_ that something was cut. At 96 dots per inch the limit is 192, so 250
  // pixels come back as 192 with the flag set.
  const auto limited = [&](int pixels, int dotsPerInch) {
    const int scaled = util_Round32(pixels * sizeFactor);
    tooLarge_ |= scaled > kMaxSampleInches * dotsPerInch;
    return std::min(scaled, kMaxSampleInches * dotsPerInch);
  };

  if (isPie()) {
    // Rounds the halved diameter up: 101 gives a radius of 51.
    const int radius = (limited(thm_ChartSizePixels(charts), resolution.y) + 1) / 2;
    radii_ = {radius};
    sample_ = {gdi_ToHorizontal(2 * radius), heightOfPie(radius)};
    // Where the size means nothing, a smaller sample misleads nobody.
    tooLarge_ &= charts.sizeMode == SizeMode::ByValue;
  } else if (thm_HasUprightBars(charts)) {
    // Upright bars take their width across and their length down; the other branch swaps the two,
    // each with the resolution of its own axis.
    sample_ = {limited(thm_BarWidthPixels(charts), resolution.x), limited(thm_ChartSizePixels(charts), resolution.y)};
  } else {
    sample_ = {limited(thm_ChartSizePixels(charts), resolution.x), limited(thm_BarWidthPixels(charts), resolution.y)};
  }
}

void ChartBlock::chooseCaptions(double sizeFactor) {
  const ChartSettings& charts = theme_.part.charts;
  if (isPie()) {
    // Kept before the radii are cleared. It caps the new ones, so that no pie outgrows the sample
    // that was already measured.
    const int fullRadius = radii_.front();
    radii_.clear();
    for (const double share : kSampleSizeFactors) {
      const double value = share * charts.largestValue;
      // Stored before the caption, which reads the radius back to get its height.
      radii_.push_back(std::min(fullRadius, util_Round32(thm_PieRadius(charts, value) * sizeFactor)));
      captions_.push_back({leg_FormatAmount(theme_, value), heightOfPie(radii_.back())});
    }
  } else {
    captions_.push_back({leg_FormatAmount(theme_, charts.largestValue), sample_.height});
  }
  for (const Caption& caption : captions_) captionWidth_ = std::max(captionWidth_, text_GetWidth(state_, caption.text));
}

void ChartBlock::draw(Point32 corner, int legendTop) const {
  Point32 sample = {corner.x + unit_PointsToDeviceX(kSideMargin), corner.y};
  if (tooLarge_) {
    const std::string_view notice = res_GetString(msg::LegendSampleTooLarge);
    font_Select(state_, theme_.legend.rowFont);
    text_DrawString(state_, corner.x + (size_.width - text_GetWidth(state_, notice)) / 2, corner.y + font_.ascent,
                    notice);
    // Bars stop at the notice, while a pie is still drawn centred beneath it.
    if (!isPie()) return;
    sample = {corner.x + (size_.width - sample_.width) / 2, corner.y + font_.height() + unit_PointsToDeviceY(kSpacing)};
  }

  const Point32 foot = {sample.x + sample_.width / 2, sample.y + sample_.height};
  if (!isPie()) leg_DrawBarSample(state_, theme_.part, {sample.x, sample.y, sample.x + sample_.width, foot.y});
  // The pies share one foot and go from the largest down, so a smaller one is drawn over a larger.
  for (const int radius : radii_) leg_DrawPieSample(state_, theme_.part, foot, radius);
  drawCaptions(foot, legendTop);
}

void ChartBlock::drawCaptions(Point32 foot, int legendTop) const {
  const int spacing = unit_PointsToDeviceX(kSpacing);
  const int sampleRight = foot.x + sample_.width / 2;
  const int right = sampleRight + captionWidth_ + kSpacingsBesideCaptions * spacing;
  font_Select(state_, theme_.legend.rowFont);
  gdi_SetPen(state_, kLeaderPen);

  // The height for a line's end, not for the text's top. The baseline comes ascent / 2 below it,
  // so with an ascent of 12 the first end is at least 7 below legendTop and the letters start 1
  // below it.
  int firstFree = legendTop + font_.ascent / 2 + 1;
  for (const Caption& caption : captions_) {
    const int top = foot.y - caption.height;
    const Point32 bend = {right - captionWidth_ - spacing, top};
    // Captions are flush right. If the last one ended at 20 and the line height is 12, a pie whose
    // top is at 25 gets its caption at 32, and the leader slants down from the bend.
    const Point32 end = {right - text_GetWidth(state_, caption.text), std::max(top, firstFree)};
    leg_DrawLine(state_, {isPie() ? foot.x : sampleRight, top}, bend);
    leg_DrawLine(state_, bend, end);
    text_DrawString(state_, end.x, end.y + font_.ascent / 2, caption.text);
    firstFree = end.y + font_.externalLeading + font_.ascent;
  }
}

}  // namespace zeph
