// The sample above the rows of a chart's legend, as large as the charts are on the map just now.
#pragma once

#include <string>
#include <vector>

#include "display/styles/draw_state.h"
#include "themes/theme.h"

namespace zeph {

// Measures as it is made.
class ChartBlock {
 public:
  // `sizeFactor` is that of the current view (thm_GetSizeFactor).
  ChartBlock(DrawState& state, const Theme& theme, double sizeFactor);

  [[nodiscard]] DeviceSize size() const { return size_; }

  // A caption rises a little above the block, but not above `legendTop`.
  void draw(Point32 corner, int legendTop) const;

 private:
  // The value that a sample stands for, and the sample's height.
  struct Caption {
    std::string text;
    int height = 0;
  };

  [[nodiscard]] bool isPie() const { return theme_.type == ThemeType::PieCharts; }
  [[nodiscard]] int heightOfPie(int radius) const { return theme_.part.charts.half ? radius : 2 * radius; }

  void measureSample(double sizeFactor);
  void chooseCaptions(double sizeFactor);
  void drawCaptions(Point32 foot, int legendTop) const;

  DrawState& state_;
  const Theme& theme_;
  FontMetrics font_;
  DeviceSize sample_{};  // within the limit
  bool tooLarge_ = false;
  std::vector<int> radii_;  // of the sample pies, from the largest
  std::vector<Caption> captions_;
  int captionWidth_ = 0;
  DeviceSize size_{};
};

}  // namespace zeph
