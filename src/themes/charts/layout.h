// The shapes of charts in pixels, about an anchor at (0, 0) with y growing downwards. Building, drawing and the
// samples of a legend all take them from here, so a chart's bounds always hold what is drawn.
#pragma once

#include <span>
#include <vector>

#include "geometry/shapes.h"
#include "themes/theme.h"

namespace zeph {

[[nodiscard]] inline RectD thm_MovedBy(const RectD& rect, PointD offset) {
  return {rect.x1 + offset.x, rect.y1 + offset.y, rect.x2 + offset.x, rect.y2 + offset.y};
}

// ---- Bars

[[nodiscard]] inline bool thm_HasUprightBars(const ChartSettings& charts) {
  return charts.horizontal == ChartSide::Centred;
}

class BarLayout {
 public:
  // The lengths are signed; `width` is that of all bars together, and `fullLength` that of the frame.
  BarLayout(const ChartSettings& charts, std::span<const double> lengths, double width, double fullLength);

  [[nodiscard]] RectD bounds() const { return rectOf(-backwards_, forwards_, 0, width_); }
  [[nodiscard]] RectD frame() const { return rectOf(0, fullLength_, 0, width_); }
  [[nodiscard]] RectD bar(std::size_t item) const;
  [[nodiscard]] std::size_t barCount() const { return lengths_.size(); }

 private:
  // From distances along the bars and across them.
  [[nodiscard]] RectD rectOf(double from, double to, double side, double otherSide) const;

  const ChartSettings& charts_;
  std::span<const double> lengths_;
  double width_;
  double fullLength_;
  double forwards_ = 0;
  double backwards_ = 0;
};

// ---- Pies

// The length of the directions in a PieWedge.
inline constexpr double kDirectionUnit = 10000;

struct PieLayout {
  RectD bounds;
  PointD centre;
};

[[nodiscard]] PieLayout thm_LayOutPie(const ChartSettings& charts, PointD radius);

// One for each value, none of which is negative, from the narrowest to the widest.
[[nodiscard]] std::vector<PieWedge> thm_MakeWedges(const ChartSettings& charts, std::span<const double> values);

}  // namespace zeph
