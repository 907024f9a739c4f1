// The part of a map object that depends on its kind. Angles are tenths of a degree, counter-clockwise from +x.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "csys/rect.h"
#include "frame/styles/style_records.h"
#include "platform/turns.h"

namespace zeph {

struct Segment32 {
  Point32 start{};
  Point32 end{};

  bool operator==(const Segment32&) const = default;
};

using Quad32 = std::array<Point32, 4>;

struct PointShape {
  Point32 position{};
  SymbolStyle symbol{};
};

// An arc runs counter-clockwise from start to end. One that passes 0 may have its end reduced (below the start) or
// not (up to 7199).
struct ArcAngles {
  std::int16_t start = 0;
  std::int16_t end = 0;

  bool operator==(const ArcAngles&) const = default;
};

struct ArcShape {
  Rect32 frame{};  // of the whole ellipse
  ArcAngles angles;
};

// Polylines and regions; their points are in MapObject::coords.
struct PolyShape {
  Point32 labelPoint{};
  bool smooth = false;  // polylines only: drawn as a curve
};

enum class TextJustification : std::uint8_t { Left, Center, Right };
enum class LineSpacing : std::uint8_t { Single, OneAndHalf, Double };
enum class LabelLineKind : std::uint8_t { None, Simple, Arrow };

inline constexpr std::size_t kMaxTextLength = 32767;

struct TextShape {
  std::string string;  // lines are separated by '\n'
  FontStyle font{};
  Rect32 frame{};                // bounds of the rotated text
  std::int32_t frameHeight = 0;  // height of the text before rotation
  std::int16_t angle = 0;
  TextJustification justification = TextJustification::Left;
  LineSpacing spacing = LineSpacing::Single;
  LabelLineKind labelLine = LabelLineKind::None;
  Point32 labelEnd{};
  bool keepFontSize = false;  // draw at the font's own size instead of fitting it to the frame
  bool cornersStored = false;
  Quad32 corners{};
  std::uint8_t placement = 0;  // where the display puts the text about its anchor, and how far from it
  std::uint16_t placementOffset = 0;

  // The frame, cut or stretched to `frameHeight`: a rectangle by which to convert that height.
  [[nodiscard]] Rect32 heightRect() const;

  // The options as files store them: bit 0 cornersStored, 1-2 justification, 3-4 spacing, 5-7 labelLine,
  // 8 keepFontSize, 9-12 placement.
  [[nodiscard]] std::uint32_t flags() const;
  void setFlags(std::uint32_t flags);
};

// The size of the ellipse that rounds a rectangle's corners.
struct RoundedShape {
  std::int32_t cornerWidth = 0;
  std::int32_t cornerHeight = 0;
};

// Stored and copied, but given no meaning here.
struct FrameShape {
  std::uint32_t value1 = 0;
  std::uint32_t value2 = 0;
  bool flag = false;
};

inline constexpr std::size_t kMaxChartItems = 255;

// Directions are cosines and sines times 10000.
struct PieWedge {
  std::int16_t startCos = 0;
  std::int16_t startSin = 0;
  std::int16_t endCos = 0;
  std::int16_t endSin = 0;
  std::int16_t sweep = 0;
  std::int16_t item = 0;

  bool operator==(const PieWedge&) const = default;
};

struct PieShape {
  bool half = false;
  Point32 anchor{};
  std::vector<PieWedge> wedges;
};

struct BarRecord {
  std::int32_t length = 0;
  double value = 0;
  bool negative = false;

  bool operator==(const BarRecord&) const = default;
};

struct BarShape {
  bool half = false;
  std::int32_t barWidth = 0;
  Point32 anchor{};
  std::vector<BarRecord> bars;
};

}  // namespace zeph
