/*
 * Stacks the titles, the chart sample and the rows of the full legend, each centred in the widest.
 * The Legend constructor measures the blocks and adds up the size, and draw walks down the same
 * heights. leg_Measure and leg_Draw each build a Legend afresh, so they agree as long as theme,
 * state and size factor are the same.
 */
#include "themes/legend/legend.h"

#include <algorithm>

#include "display/map/view.h"
#include "display/styles/text/fonts.h"
#include "display/styles/text/text_effects.h"
#include "themes/legend/chart_block.h"
#include "themes/legend/row_block.h"

namespace zeph {
namespace {

// In points.
constexpr double kAboveTitles = 4;
constexpr double kBelowTitles = 6;
constexpr double kSideMargin = 8;

class Legend {
 public:
  Legend(DrawState& state, const Theme& theme, double sizeFactor) : state_(state), rows_(state, theme) {
    addTitle(theme.legend.title.text, theme.legend.titleFont);
    addTitle(theme.legend.subtitle.text, theme.legend.subtitleFont);
    // Both gaps fall away when there are no titles, and the next block then starts at the very
    // top.
    if (!titles_.empty()) size_.height += unit_PointsToDeviceY(kAboveTitles + kBelowTitles);
    titlesHeight_ = size_.height;

    add(rows_.size());
    // Widens for titles and rows before the chart is added, because ChartBlock counts its own side
    // margins.
    size_.width += 2 * unit_PointsToDeviceX(kSideMargin);
    if (theme.isChart()) add(chart_.emplace(state, theme, sizeFactor).size());
  }

  DeviceSize size() const { return size_; }

  void draw(Point32 corner) const {
    const auto leftOf = [&](int width) { return corner.x + (size_.width - width) / 2; };
    int y = corner.y + unit_PointsToDeviceY(kAboveTitles);
    for (const Title& title : titles_) {
      font_Select(state_, *title.font);
      text_DrawString(state_, leftOf(title.size.width), y + title.baseline, title.text);
      y += title.size.height;
    }

    // Starts again from the stored height, which includes the gap below the titles.
    y = corner.y + titlesHeight_;
    if (chart_) {
      chart_->draw({leftOf(chart_->size().width), y}, corner.y);
      y += chart_->size().height;
    }
    rows_.draw({leftOf(rows_.size().width), y});
  }

 private:
  // Text and font belong to the theme, which must outlive the Legend.
  struct Title {
    std::string_view text;
    const FontStyle* font;
    DeviceSize size;
    int baseline;
  };

  // Blocks of 100 by 20 and 80 by 50 make 100 by 70.
  void add(DeviceSize block) { size_ = {std::max(size_.width, block.width), size_.height + block.height}; }

  void addTitle(std::string_view text, const FontStyle& font) {
    if (text.empty()) return;
    font_Select(state_, font);
    const FontMetrics metrics = text_GetLineMetrics(state_);
    // Measured from the top of the line, so draw can add it to y as it stands.
    const int baseline = metrics.externalLeading + metrics.ascent;
    titles_.push_back({text, &font, {text_GetWidth(state_, text), baseline + metrics.descent}, baseline});
    add(titles_.back().size);
  }

  DrawState& state_;
  std::vector<Title> titles_;
  int titlesHeight_ = 0;
  std::optional<ChartBlock> chart_;
  RowBlock rows_;
  DeviceSize size_{};
};

}  // namespace

DeviceSize leg_Measure(DrawState& state, const Theme& theme, double sizeFactor) {
  return Legend(state, theme, sizeFactor).size();
}

void leg_Draw(DrawState& state, const Theme& theme, double sizeFactor, Point32 corner) {
  Legend(state, theme, sizeFactor).draw(corner);
}

}  // namespace zeph
