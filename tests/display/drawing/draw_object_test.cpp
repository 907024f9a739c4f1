/*
 * Draws single map objects on a 200 by 200 canvas and checks the bounds of their ink and chosen
 * pixels. The fixture's converter makes 100 stored units one pixel, so expected values can be
 * written as pixels and turned into stored points by `at` and `frame`. `draw` clears the canvas
 * first, while the tests that call a drawing function directly build on what is already there.
 * Tests change `style` freely, and the change holds for the later draws of the same test.
 */
#include "display/drawing/draw_object.h"

#include <gtest/gtest.h>

#include "csys/display_system.h"
#include "display/drawing/dot_density.h"
#include "display/drawing/text_objects.h"
#include "frame/styles/default_styles.h"
#include "support/canvas.h"
#include "support/objects.h"

namespace zeph::test {
namespace {

// A stored unit is a hundredth of a pixel, and y grows upwards from the bottom of the canvas.
class Objects : public testing::Test {
 protected:
  static constexpr int kSide = 200;

  Objects() {
    style.brush.foreColour = kRed;
    style.font.size = 14;
  }

  static Point32 at(int x, int y) { return {x * 100, (kSide - y) * 100}; }
  // The y axis is turned over, so the pixel top becomes the larger stored y: `frame(20, 40, 120,
  // 90)` spans x 2000 to 12000 and y 11000 to 16000.
  static Rect32 frame(int left, int top, int right, int bottom) {
    return rect_FromPoints32(at(left, top), at(right, bottom));
  }

  DeviceRect draw(const MapObject& object) {
    canvas.bitmap().fill(kWhite);
    draw_Object(canvas.state, object, converter, style);
    return inkBounds(canvas.bitmap());
  }

  // Measures with the font in `style` as it is now, anchored at the middle of the canvas. The
  // angle is in tenths of a degree and the offset in points.
  MapObject text(std::string_view string, TextPosition position, std::int16_t angle = 0, std::uint16_t offset = 0) {
    return draw_NewPositionedText(canvas.state, converter, style.font, kDefaultPen, string,
                                  {at(100, 100), angle, position, offset});
  }

  static CSysConverter toCanvas() {
    const CoordSys stored = csys_InitDefaultPlane();
    CoordSys display = stored;
    // Maps 200 pixels to 20000 stored units on both axes, which is the scale `at` relies on.
    csys_SetViewRect(display, {0, 0, kSide, kSide}, {0, 0, kSide * 100, kSide * 100});
    return xform_BuildConverter(display, stored);
  }

  Canvas canvas{kSide, kSide};
  CSysConverter converter = toCanvas();
  StyleBlock style = sty_Defaults().layer;
};

TEST_F(Objects, FramedKindsFillTheirFrame) {
  MapObject rounded = obj_NewFramed(ObjType::RoundedRectangle, frame(20, 40, 120, 90));
  // Rounds the corners by 3000 units, 30 pixels, enough to leave the pixel at (21, 41) white.
  rounded.rounded() = {3000, 3000};
  for (const auto& [object, corner] : {std::pair{obj_NewFramed(ObjType::Rectangle, rounded.mbr), kRed},
                                       {obj_NewFramed(ObjType::Frame, rounded.mbr), kRed},
                                       {obj_NewFramed(ObjType::Ellipse, rounded.mbr), kWhite},
                                       {rounded, kWhite}}) {
    EXPECT_EQ(draw(object), (DeviceRect{20, 40, 120, 90}));
    EXPECT_EQ(canvas.pixel(70, 65), kRed);
    EXPECT_EQ(canvas.pixel(21, 41), corner);
  }
}

TEST_F(Objects, ShapesFarLargerThanTheDeviceStayTrue) {
  // Ends 5000 pixels left of the canvas, so no ink may appear, not even from a coordinate that
  // wrapped round.
  EXPECT_TRUE(draw(obj_NewLine(at(-90000, 0), at(-5000, 200))).empty());
  // The line falls one pixel for every two across. From x = -200000 to 100 that is 100050 down
  // from -99950, which gives y = 100, the middle of the canvas.
  draw(obj_NewLine(at(-200000, -99950), at(200000, 100050)));
  EXPECT_EQ(canvas.pixel(100, 100), kBlack);

  // A circle whose rightmost point is in view, and the arcs that leave that point upwards and downwards.
  const Rect32 circle = frame(-39900, -19900, 100, 20100);
  // The circle has its centre at (-19900, 100) and a radius of 20000 pixels, so it just reaches
  // (100, 100).
  EXPECT_NEAR(draw(obj_NewFramed(ObjType::Ellipse, circle)).right, 100, 1);
  EXPECT_EQ(canvas.pixel(50, 100), kRed);
  // Angles are tenths of a degree, counted anticlockwise from the right: 0 to 900 rises from that
  // point, and 2700 to 3600 comes up to it from below.
  EXPECT_NEAR(draw(obj_NewArc(circle, {0, 900})).bottom, 100, 1);
  EXPECT_NEAR(draw(obj_NewArc(circle, {2700, 3600})).top, 100, 1);
}

TEST_F(Objects, AnArcWhoseEndsMeetIsADotOrAnEllipse) {
  const Rect32 circle = frame(80, 80, 120, 120);
  EXPECT_EQ(draw(obj_NewArc(circle, {0, 900})).left, 100);
  // Each sweep is one degree, about a third of a pixel on this circle. {3595, 5} passes through
  // zero, so its sweep is 5 - 3595 + 3600 = 10 tenths.
  for (const ArcAngles tiny : {ArcAngles{100, 110}, {3595, 5}, {3595, 3605}}) {
    EXPECT_LE(draw(obj_NewArc(circle, tiny)).width(), 1);
  }
  // The ends are as close together as above, but the sweep is 359 or 360 degrees. Only the angles
  // tell the two cases apart, as the end points may fall on the same pixel.
  for (const ArcAngles whole : {ArcAngles{110, 100}, {5, 3595}, {0, 3600}}) {
    EXPECT_EQ(draw(obj_NewArc(circle, whole)).width(), 40);
    EXPECT_EQ(canvas.pixel(100, 100), kWhite);
  }
}

TEST_F(Objects, HolesAreOutlinedAndTheWayToThemIsNot) {
  const MapObject island =
      region({box(1000, 1000, 19000, 19000), box(4000, 4000, 8000, 8000), box(12000, 12000, 16000, 16000)});
  draw(island);
  // An outline one pixel wide takes 4 times its side. A line joining a hole to the outer ring
  // would add to this count.
  EXPECT_EQ(countPixels(canvas.bitmap(), kBlack), 4 * (180 + 40 + 40));
  // Inside the outline 179 by 179 pixels remain, and each hole takes 41 by 41 of them, its own
  // outline included.
  EXPECT_EQ(countPixels(canvas.bitmap(), kRed), 179 * 179 - 2 * 41 * 41);

  style.brush = kNullBrush;
  draw(island);
  EXPECT_EQ(countPixels(canvas.bitmap(), kWhite), kSide * kSide - 4 * (180 + 40 + 40));
}

TEST_F(Objects, APositionedTextLiesToItsSideOfTheAnchor) {
  constexpr int kGap = 8;  // 6 points
  // The width is measured rather than assumed, so the test does not depend on the exact font.
  const int width = draw(text("HHH", TextPosition::Centre)).width();
  EXPECT_GT(width, 30);
  const struct {
    TextPosition position;
    int x, y;
  } cases[] = {{TextPosition::Centre, 0, 0}, {TextPosition::AboveLeft, -1, -1}, {TextPosition::Above, 0, -1},
               {TextPosition::Right, 1, 0},  {TextPosition::BelowRight, 1, 1},  {TextPosition::Left, -1, 0}};
  for (const auto& [position, x, y] : cases) {
    const DeviceRect ink = draw(text("HHH", position, 0, 6));
    EXPECT_NEAR(ink.width(), width, 1);
    // x and y give the side as -1, 0 or 1. For `Right` the ink starts 8 pixels past the anchor,
    // which puts its middle at 108 plus half the width.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100 + x * (kGap + width / 2.0), 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 100 + y * (kGap + 11), 3);
  }

  // Turned by 90 degrees, `Right` means further along the text, which is now upwards: the ink ends
  // 8 pixels above the anchor.
  const DeviceRect upwards = draw(text("HHH", TextPosition::Right, 900, 6));
  EXPECT_NEAR(upwards.height(), width, 3);
  EXPECT_NEAR(upwards.bottom, 100 - kGap, 3);
  EXPECT_NEAR((upwards.left + upwards.right) / 2.0, 100, 3);
}

TEST_F(Objects, LinesAreSpacedAndJustified) {
  MapObject lines = text("HHHHHH\nH", TextPosition::Centre);
  TextShape& shape = lines.text();
  shape.keepFontSize = shape.cornersStored = true;
  // The corners are worked out once, at the initial spacing, and stay fixed while justification
  // and spacing change below.
  shape.corners = draw_PositionedTextFrame(canvas.state, shape, converter, at(100, 100)).corners;

  const auto inkOfLastLine = [&] {
    draw(lines);
    // The two lines lie on either side of y = 100, so painting the upper half white leaves the ink
    // of the last line alone.
    canvas.context->fillRectangle({0, 0, kSide, 100}, kWhite);
    return inkBounds(canvas.bitmap());
  };
  const DeviceRect all = draw(lines);
  const DeviceRect centred = inkOfLastLine();
  EXPECT_NEAR(centred.left + centred.right, all.left + all.right, 3);
  shape.justification = TextJustification::Right;
  EXPECT_NEAR(inkOfLastLine().right, all.right, 1);

  shape.spacing = LineSpacing::Double;
  // Double spacing moves the second line down by one more line height, the same distance that
  // separated the two lines before.
  const int step = inkOfLastLine().top - centred.top;
  EXPECT_EQ(step, centred.top - all.top);
  shape.spacing = LineSpacing::OneAndHalf;
  EXPECT_NEAR(inkOfLastLine().top - centred.top, step / 2.0, 0.5);
}

TEST_F(Objects, ATextTooSmallToReadIsABox) {
  MapObject tiny = text("A long line of text", TextPosition::Centre);
  // The frame is only 30 units high, 0.3 of a pixel, so the text becomes a bar one pixel high in
  // the font's colour.
  tiny.text().frame = {at(40, 0).x, 10030, at(160, 0).x, 10060};
  tiny.text().frameHeight = 30;
  style.font.foreColour = kRed;
  EXPECT_EQ(draw(tiny), (DeviceRect{40, 99, 140, 100}));
  EXPECT_EQ(canvas.pixel(90, 99), kRed);
}

TEST_F(Objects, ALabelLineNeedsMoreThanEightPixels) {
  MapObject label = text(" ", TextPosition::Centre);
  label.text().frame = frame(20, 90, 100, 110);
  // The text is a blank, so any ink belongs to the label line. It starts at the frame's right
  // edge, 100: an end at 108 is 8 pixels away and draws nothing, 109 is 9 and draws.
  label.text().labelLine = LabelLineKind::Simple;
  label.text().labelEnd = at(108, 100);
  EXPECT_TRUE(draw(label).empty());
  label.text().labelEnd = at(109, 100);
  EXPECT_EQ(draw(label), (DeviceRect{100, 100, 109, 101}));
  label.text().labelLine = LabelLineKind::Arrow;
  EXPECT_GT(draw(label).height(), 4);
}

TEST_F(Objects, AWedgeWhoseSidesMeetIsWholeOrNothing) {
  const Rect32 circle = frame(50, 50, 150, 150);
  // `draw_PieWedge` is not given the style, so the brush has to be set in the canvas state first.
  gdi_SetBrush(canvas.state, style.brush);
  // With equal sides the last argument decides: true gives nothing, false the whole circle. The
  // canvas is not cleared between the calls, so the quarter drawn next starts on white only
  // because this one leaves no ink.
  draw_PieWedge(canvas.state, circle, at(150, 100), at(150, 100), converter, true);
  EXPECT_TRUE(inkBounds(canvas.bitmap()).empty());
  draw_PieWedge(canvas.state, circle, at(150, 100), at(100, 50), converter, true);
  EXPECT_EQ(canvas.pixel(120, 80), kRed);
  EXPECT_EQ(canvas.pixel(80, 120), kWhite);
  draw_PieWedge(canvas.state, circle, at(150, 100), at(150, 100), converter, false);
  EXPECT_EQ(canvas.pixel(80, 120), kRed);
  // Even the whole circle keeps the line from its centre to the rim.
  EXPECT_EQ(canvas.pixel(125, 100), kBlack);
}

TEST_F(Objects, DotsGiveUpOnASliver) {
  // The triangle covers 10000 square units, the area of one pixel, along a diagonal 200 pixels
  // long. Random points would hardly ever hit it, so the search must end without placing the huge
  // number of dots asked for.
  draw_DotDensity(canvas.state, region({{{0, 0}, {20000, 20000}, {20000, 19999}}}), converter, INT32_MAX, {});
  EXPECT_LT(countPixels(canvas.bitmap(), kBlack), 50);
}

}  // namespace
}  // namespace zeph::test
