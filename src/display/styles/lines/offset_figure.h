#pragma once

#include <array>
#include <optional>
#include <span>

#include "display/styles/lines/heading.h"

namespace zeph {

// The distances of a band's two sides to the left of the centre line. An offset line has only the outer one.
struct SideOffsets {
  double outer = 0;
  double inner = 0;

  // The offsets a fraction of the way to `target`.
  SideOffsets towards(const SideOffsets& target, double fraction) const {
    return {outer + (target.outer - outer) * fraction, inner + (target.inner - inner) * fraction};
  }
};

// Collects the outline of a band, or an offset line, while the centre line is walked. It consists of a given number of
// stretches, over each of which the offsets change evenly.
class OffsetFigure {
 public:
  enum class Kind { Band, Line };

  void begin(Kind kind, int stretches, PointD centre, const Heading& heading, SideOffsets offsets);

  // True from begin() until the last stretch has ended.
  bool isOpen() const { return stretchesLeft_ > 0; }
  Kind kind() const { return kind_; }

  // The offsets at which the current stretch began.
  const SideOffsets& startOffsets() const { return start_; }

  // The centre line turns here, inside a stretch. The corner is placed once the new heading is known.
  void passVertex(PointD centre, const Heading& heading, SideOffsets offsets);

  // The walk goes on inside a stretch.
  void proceed(const Heading& heading);

  void endStretch(PointD centre, const Heading& heading, SideOffsets offsets);

  // Ends the figure where it is, and gives its points: for a band, out along one side and back along the other.
  std::span<const Point16> close();

 private:
  static constexpr int kCapacity = 512;

  struct Vertex {
    PointD centre;
    Heading heading;
    SideOffsets offsets;
  };

  int pointsPerStation() const { return kind_ == Kind::Band ? 2 : 1; }
  void addStation(PointD centre, const Heading& heading, SideOffsets offsets);

  Kind kind_ = Kind::Line;
  int stretchesLeft_ = 0;
  int stations_ = 0;
  SideOffsets start_;
  std::optional<Vertex> vertex_;
  // The outer side fills this from the front and the inner side from the back.
  std::array<Point16, kCapacity> points_;
};

}  // namespace zeph
