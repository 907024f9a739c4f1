/*
 * Runs line styles from small files built in memory and compares the pixels that they produce.
 * styleFile encodes the layers, lsty_LoadFrom makes them the current styles, and drawLine draws
 * with a pen whose pattern number selects one. The loaded styles are shared by the process, so the
 * fixture loads the shipped ones again after each test. The tests cover damaged files, single
 * opcodes, corners, odd codes, interleaving and whole shapes. A last test compares large polygons
 * with a single device call.
 */
#include "display/styles/lines/line_styles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "display/styles/lines/pen_widths.h"
#include "display/styles/lines/styled_shapes.h"
#include "display/styles/plain_shapes.h"
#include "support/canvas.h"
#include "support/pictures.h"

namespace zeph {
namespace {

using test::Canvas;
using Points = std::vector<Point16>;

constexpr Colour kBlue = 0x0000FF;
// styleFile repeats the same style for each number, so it does not matter which entry this one
// selects.
constexpr std::uint32_t kOwnStyle = 3;

constexpr std::uint8_t op(LineOp opcode) { return static_cast<std::uint8_t>(opcode); }
constexpr std::uint8_t kSolid = op(LineOp::Solid), kDash = op(LineOp::Dash), kGap = op(LineOp::Gap),
                       kTick = op(LineOp::Tick), kMark = op(LineOp::Mark), kBand = op(LineOp::BeginBand),
                       kBandTo = op(LineOp::BandTo), kOffset = op(LineOp::BeginOffset),
                       kOffsetTo = op(LineOp::OffsetTo);

// A file of `count` styles that are all the same.
Bytes styleFile(const std::vector<Bytes>& layers, std::uint8_t flags = 0, std::uint8_t factor = 0, int count = 4) {
  Bytes file;
  ByteWriter out = ByteWriter::appendingTo(file);
  out.skip(6);
  out.u16(count);
  for (int i = 0; i < count; ++i) out.u16(8 + 2 * count);
  out.bytes(Bytes{static_cast<std::uint8_t>(layers.size()), factor, flags});
  for (const Bytes& code : layers) {
    // One more than the code, for the Restart that ends the layer. The length is a single byte, so
    // code can have at most 254.
    out.u8(code.size() + 1);
    out.bytes(code);
    out.u8(op(LineOp::Restart));
  }
  // The size is known only now, so its place in the header is filled in last.
  out.seek(4);
  out.u16(file.size());
  return file;
}

Bitmap drawLine(const PenStyle& pen, const Points& points, DeviceResolution resolution = {}) {
  Canvas canvas(100, 100, resolution);
  gdi_SetPen(canvas.state, pen);
  lsty_Polyline(canvas.state, points);
  return std::move(canvas.bitmap());
}

// Replaces the loaded styles and leaves them in place, so callers belong in the LineStyles
// fixture.
Bitmap drawWith(const Bytes& code, const Points& points, DeviceResolution resolution = {}) {
  EXPECT_TRUE(lsty_LoadFrom(styleFile({code})));
  return drawLine({1, kOwnStyle}, points, resolution);
}

std::string rowOf(const Bitmap& bitmap, int y, int width) {
  std::string row;
  for (int x = 0; x < width; ++x) row += bitmap.pixel(x, y) == kWhite ? '.' : '#';
  return row;
}

class LineStyles : public testing::Test {
  void TearDown() override { lsty_Load(); }
};

TEST_F(LineStyles, TheShippedFileUsesEveryOpcode) {
  std::set<LineOp> used;
  for (int pattern = 0; pattern < lsty_StyleCount(); ++pattern) {
    for (const LineLayer& layer : lsty_StyleToDraw(pattern).layers) {
      for (const LineElement& element : layer) used.insert(element.op);
    }
  }
  EXPECT_EQ(used.size(), kLineOps.size());
  EXPECT_FALSE(used.contains(LineOp::Stop));
}

TEST_F(LineStyles, ADamagedFileCountsAsMissing) {
  const Bytes sound = styleFile({{kDash, 3, kGap, 2}, {kSolid}}, kInterleavable);
  ASSERT_TRUE(lsty_LoadFrom(sound));
  EXPECT_TRUE(lsty_CanInterleave(kOwnStyle | kPenInterleaved));

  // Each shorter piece of the file must be refused, down to an empty one.
  for (std::size_t size = 0; size < sound.size(); ++size) EXPECT_FALSE(lsty_LoadFrom(ByteSpan(sound).first(size)));
  // The sound file has 28 bytes. The positions follow from styleFile: 16 is the layer count and 19
  // the length of the first layer, where a 1 leaves a Dash without its operand.
  const struct {
    const char* what;
    int at;
    std::uint8_t value;
  } damages[] = {{"size", 4, 20},      {"count", 6, 100},      {"negative count", 7, 0x80}, {"offset", 8, 200},
                 {"low offset", 8, 2}, {"layer count", 16, 3}, {"layer length", 19, 50},    {"operand", 19, 1}};
  for (const auto& damage : damages) {
    Bytes file = sound;
    file[damage.at] = damage.value;
    EXPECT_FALSE(lsty_LoadFrom(file)) << damage.what;
  }

  EXPECT_EQ(lsty_StyleCount(), 3);
  EXPECT_FALSE(lsty_CanInterleave(kOwnStyle));
  // With no file the style draws as a plain line, which leaves out its last pixel.
  EXPECT_EQ(rowOf(drawLine({1, kOwnStyle}, {{0, 5}, {9, 5}}), 5, 10), "#########.");

  ASSERT_TRUE(lsty_LoadFrom(styleFile({{kSolid}}, kInterleavable, 0, 200)));
  // Styles beyond 128 are ignored, so the file still loads.
  EXPECT_EQ(lsty_StyleCount(), 128);
  // The style allows interleaving, but this pattern does not carry kPenInterleaved.
  EXPECT_FALSE(lsty_CanInterleave(kOwnStyle));
}

TEST_F(LineStyles, PatternsZeroAndOneDrawNothingEvenSmoothedAndWithoutAFile) {
  lsty_FreeAll();
  for (const std::uint32_t pattern : {0U, kPenNone, kPenNone | kPenInterleaved, kPenSolid}) {
    Canvas canvas(50, 50);
    const Points points = {{5, 5}, {40, 10}, {10, 40}};
    gdi_SetPen(canvas.state, {1, pattern});
    lsty_SmoothPolyline(canvas.state, points);
    lsty_Polyline(canvas.state, points);
    EXPECT_EQ(test::inkBounds(canvas.bitmap()).empty(), pattern != kPenSolid) << pattern;
  }
}

TEST_F(LineStyles, TheFlagsChooseTheWidthThatAStyleCovers) {
  // All for a pen of width 3. Factor 4 is added for 7 or multiplied for 12, and 0x01 gives 15.
  // Without flags the factor is an upper limit: 2 narrows the line, 5 changes nothing and 0 sets
  // no limit.
  const struct {
    std::uint8_t flags, factor;
    int width;
  } cases[] = {{kCoversPlus | kCoversTimes, 4, 7}, {0x01, 4, 15}, {0x20, 4, 12}, {0, 0, 3}, {0, 2, 2}, {0, 5, 3}};
  for (const auto& row : cases) {
    ASSERT_TRUE(lsty_LoadFrom(styleFile({{kSolid}}, row.flags, row.factor)));
    EXPECT_EQ(lsty_EffectiveWidth({3, kOwnStyle}), row.width) << &row - cases;
  }
}

TEST_F(LineStyles, ElementsDrawWhereTheirLengthsPutThem) {
  // The line runs from x 0 to 20. Dash 3 and Gap 2 repeat every 5 pixels. Mark sets where the
  // repeat begins, so the Gap of 4 before it comes once. SolidUntil 6 stops 6 before the end,
  // after 14 pixels; with 50 it draws nothing, as the line is shorter. The unknown code 99 ends
  // the drawing, and a BandTo without a BeginBand moves on like a gap.
  const struct {
    Bytes code;
    // The line itself is on row 10. Other rows catch what lies beside it: the offset 0xFD is -3 as
    // a signed byte and comes out on row 13, to the right of the direction of travel.
    int y;
    const char* row;
  } cases[] = {
      {{kDash, 3, kGap, 2}, 10, "###..###..###..###...."},
      {{kGap, 4, kMark, kDash, 1, kGap, 1}, 10, "....#.#.#.#.#.#.#.#..."},
      {{kGap, 6, kTick, 0x02}, 8, "......#.....#.....#..."},
      {{kGap, 6, kTick, 0x30}, 12, "......#.....#.....#..."},
      {{kOffset, 1, 0xFD, kOffsetTo, 5, 0xFD, kGap, 3}, 13, "#####...#####...####.."},
      {{kSolid, op(LineOp::ChevronIn), 0x03}, 13, ".................#...."},
      {{op(LineOp::ChevronOut), 0x03, kMark, kSolid}, 7, "...#.................."},
      {{op(LineOp::SolidUntil), 6, kGap, 4, kDash, 2}, 10, "##############....##.."},
      {{op(LineOp::SkipUntil), 6, kDash, 2}, 10, "..............##......"},
      {{op(LineOp::SolidUntil), 50, kGap, 1, kDash, 99}, 10, ".####################."},
      {{kDash, 3, 99, kDash, 3}, 10, "###..................."},
      {{kBandTo, 4, 2, 4, kDash, 2}, 10, "....##....##....##...."},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(rowOf(drawWith(row.code, {{0, 10}, {20, 10}}), row.y, 22), row.row) << &row - cases;
  }
}

TEST_F(LineStyles, APatternKeepsItsProportionsWherePixelsAreNotSquare) {
  // Pixels are twice as dense downwards, so a dash of 5 takes 10 of them, while the width across
  // stays 1. The gap is longer than the rest of the line, which leaves a single dash.
  const Bitmap picture = drawWith({kDash, 5, kGap, 100}, {{10, 0}, {10, 90}}, {96, 192});
  EXPECT_EQ(test::inkBounds(picture), (DeviceRect{10, 0, 11, 10}));
}

TEST_F(LineStyles, SplittingALineAtCollinearVerticesChangesNothing) {
  for (std::uint32_t pattern = kPenSolid; pattern <= 41; ++pattern) {
    for (const std::uint16_t width : {1, 3}) {
      const PenStyle pen = {width, pattern, 0, kRed};
      EXPECT_EQ(
          test::countDifferences(drawLine(pen, {{3, 50}, {97, 50}}),
                                 drawLine(pen, {{3, 50}, {4, 50}, {20, 50}, {20, 50}, {61, 50}, {97, 50}, {97, 50}})),
          0)
          << pattern << " at width " << width;
    }
  }
}

TEST_F(LineStyles, ABandFollowsCornersAndTapersEvenly) {
  // The path is 150 long, so the band of 200 does not end on it. The three points lie on the left
  // of the direction of travel, outside the bend, and the white one lies inside.
  const Bitmap band = drawWith({kBand, 1, 4, 8, kBandTo, 200, 4, 8}, {{10, 20}, {60, 20}, {60, 70}, {10, 70}});
  for (const DevicePoint on : {DevicePoint{30, 18}, {61, 45}, {30, 72}}) EXPECT_EQ(band.pixel(on.x, on.y), kBlack);
  EXPECT_EQ(band.pixel(40, 45), kWhite);

  // The wedge is 80 long on a line of 90, and the gap keeps a second one from starting. Both added
  // vertices fall inside the wedge, so its width must follow the distance along the whole line and
  // not start again at each leg.
  const Bytes wedge = {kBand, 1, 0, 0, kBandTo, 80, 20, 40, kGap, 100};
  EXPECT_EQ(test::countDifferences(drawWith(wedge, {{5, 50}, {95, 50}}),
                                   drawWith(wedge, {{5, 50}, {25, 50}, {65, 50}, {95, 50}})),
            0);
}

// Mainly checks that drawing comes to an end, with very long lines, extreme widths and an ellipse
// without width.
TEST_F(LineStyles, EveryStyleEndsAtEveryWidth) {
  Canvas canvas(60, 60);
  Points zigzag;
  for (std::int16_t i = 0; i < 700; ++i) zigzag.push_back({i, static_cast<std::int16_t>(i % 2 * 5)});
  const auto drawAll = [&](std::uint32_t pattern) {
    for (const std::uint16_t width : {0, 1, 7, 10, 12, 40, 2047, 65535}) {
      const PenStyle pen = {width, pattern};
      gdi_SetPen(canvas.state, pen);
      lsty_SmoothPolyline(canvas.state, Points{{-1000, 30}, {30, -200}, {30, 30}, {2000, 2000}});
      lsty_Polyline(canvas.state, zigzag);
      lsty_Ellipse(canvas.state, {5, 5, 5, 50});
      // Styles may draw with pens and brushes of their own, so the selected ones must be back
      // afterwards.
      ASSERT_EQ(canvas.state.tools.pen, pen);
      ASSERT_EQ(canvas.state.tools.brush, kNullBrush);
    }
  };
  for (int pattern = 0; pattern <= lsty_StyleCount(); ++pattern) drawAll(pattern);

  Bytes longestBand = {kBand, 255, 1, 2, kMark, kBandTo, 9, 1, 2};
  // Codes that could repeat without getting ahead: empty, a tick or a dash of 0, or nothing after
  // the Mark. An OffsetTo without its beginning and a very wide band join them.
  for (const Bytes& code : std::vector<Bytes>{
           {}, {kTick, 0x11}, {kDash, 0}, {op(LineOp::NoFill)}, {kDash, 3, kMark}, {kOffsetTo, 1, 1}, longestBand}) {
    ASSERT_TRUE(lsty_LoadFrom(styleFile({code})));
    drawAll(kOwnStyle);
  }
}

TEST_F(LineStyles, AnInterleavePassDrawsOneLayerOfAnInterleavedPen) {
  ASSERT_TRUE(lsty_LoadFrom(
      styleFile({{op(LineOp::PenColour), 0, 0, 255, op(LineOp::Widen), 4, kSolid}, {kSolid}}, kInterleavable)));
  const auto colours = [](std::uint32_t pattern) {
    const Bitmap picture = drawLine({1, pattern, 0, kNoColour}, {{10, 50}, {90, 50}});
    return std::pair{picture.pixel(50, 49), picture.pixel(50, 50)};
  };
  EXPECT_EQ(colours(kOwnStyle | kPenInterleaved), std::pair(kBlue, kRed));
  for (const auto& [layer, expected] :
       {std::pair{0, std::pair{kBlue, kBlue}}, {1, {kWhite, kRed}}, {2, {kWhite, kWhite}}}) {
    // The pass lasts as long as this object. Pass 2 has no layer and draws nothing for an
    // interleaved pen, while a pen without the flag draws both layers in each pass.
    const InterleavePass pass(layer);
    EXPECT_EQ(colours(kOwnStyle | kPenInterleaved), expected);
    EXPECT_EQ(colours(kOwnStyle), std::pair(kBlue, kRed));
  }
}

TEST_F(LineStyles, PatternedShapesLieWherePlainOnesDo) {
  ASSERT_TRUE(lsty_LoadFrom(styleFile({{op(LineOp::PenColour), 255, 0, 0, kSolid}})));
  static constexpr Rect16 kBox = {10, 20, 90, 80};
  // The order matters: the first four shapes are closed and the two arcs are not, which the index
  // test below relies on.
  void (*const shapes[])(DrawState&) = {
      [](DrawState& state) { lsty_Rectangle(state, kBox); },
      [](DrawState& state) { lsty_RoundRect(state, kBox, 40, 30); },
      [](DrawState& state) { lsty_Ellipse(state, kBox); },
      [](DrawState& state) {
        lsty_DrawRegion(state, Points{{10, 20}, {90, 30}, {40, 80}, {10, 20}});
      },
      [](DrawState& state) {
        lsty_Arc(state, kBox, {90, 20}, {10, 80});
      },
      [](DrawState& state) {
        lsty_Arc(state, kBox, {50, 20}, {50, 20});
      },
  };
  for (const auto& shape : shapes) {
    const auto draw = [&](std::uint32_t pattern) {
      Canvas canvas(100, 100);
      gdi_SetPen(canvas.state, {1, pattern});
      gdi_SetSolidBrush(canvas.state, kBrushSolid, kBlue);
      shape(canvas.state);
      return std::move(canvas.bitmap());
    };
    SCOPED_TRACE(&shape - shapes);
    const Bitmap plain = draw(kPenSolid);
    const Bitmap patterned = draw(kOwnStyle);
    const DeviceRect a = test::inkBounds(plain);
    const DeviceRect b = test::inkBounds(patterned);
    // Outlines may differ a little, as the patterned one is drawn as a line along the shape: 2
    // pixels at the edges, 150 in the fill and 25 in the outline.
    EXPECT_LE(std::max({std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right),
                        std::abs(a.bottom - b.bottom)}),
              2);
    EXPECT_NEAR(test::countPixels(patterned, kBlue), test::countPixels(plain, kBlue), 150);
    EXPECT_NEAR(test::countPixels(patterned, kRed), test::countPixels(plain, kBlack), 25);

    const bool closed = &shape - shapes < 4;
    // An interleaved pen draws closed shapes just as the plain pen does, but arcs still get the
    // pattern.
    EXPECT_EQ(test::countDifferences(draw(kOwnStyle | kPenInterleaved), closed ? plain : patterned), 0);
  }
}

TEST_F(LineStyles, AnArrowHeadEndsAtTheTipAndALineWithoutLengthHasNone) {
  Canvas canvas(100, 100);
  gdi_SetPen(canvas.state, {2, kPenSolid, 0, kRed});
  lsty_MoveTo(canvas.state, {10, 50});
  // Goes to the current position, so there is no direction for a head, and nothing may appear.
  lsty_ArrowLine(canvas.state, {10, 50}, {.atStart = true, .atEnd = true});
  EXPECT_TRUE(test::inkBounds(canvas.bitmap()).empty());

  lsty_ArrowLine(canvas.state, {80, 50}, {.atEnd = true});
  const DeviceRect ink = test::inkBounds(canvas.bitmap());
  // right and bottom lie one past the ink: the tip is at x 80, and the head covers rows 45 to 55,
  // five on each side of the line.
  EXPECT_EQ((std::array{ink.top, ink.right, ink.bottom}), (std::array{45, 81, 56}));
  EXPECT_EQ(canvas.pixel(76, 47), kRed);
  EXPECT_EQ(canvas.pixel(15, 47), kWhite);
}

TEST(LargePolygons, TwentyThousandPointsFillAsInOneCallWithAndWithoutAClip) {
  std::mt19937 random(7);
  Points ring;
  for (int i = 0; i < 20000; ++i) {
    const double angle = i * 2 * std::numbers::pi / 20000;
    // Every 500th point is a spike to radius 900, far outside the canvas of 400. The 40 spikes
    // force long edges across the ring, and the random part makes its outline rough.
    const double radius = i % 500 == 0 ? 900 : 150 + 60 * std::sin(9 * angle) + random() % 12;
    ring.push_back(
        rect_PointDTo16({200 + radius * std::cos(angle), 200 + radius * std::sin(angle)}, DeviceRange::Full));
  }
  ring.push_back(ring.front());

  for (const std::optional<Rect16> clip : {std::optional<Rect16>(), std::optional(Rect16{30, 50, 333, 390})}) {
    for (const PenStyle& pen : {kNullPen, kDefaultPen}) {
      const auto draw = [&](auto polygon) {
        Canvas canvas(400, 400);
        gdi_SetClipRect(canvas.state, clip);
        const DeviceRect reachable = canvas.context->clipPixels();
        gdi_SetPen(canvas.state, pen);
        gdi_SetSolidBrush(canvas.state, kBrushSolid, kBlue);
        polygon(canvas.state, ring);
        // Whatever clipping the drawing does for itself, the caller's clip must be back
        // afterwards.
        EXPECT_EQ(canvas.context->clipPixels(), reachable);
        return std::move(canvas.bitmap());
      };
      EXPECT_EQ(test::countDifferences(draw(lsty_DrawRegion), draw(gdi_Polygon)), 0);
    }
  }
}

}  // namespace
}  // namespace zeph
