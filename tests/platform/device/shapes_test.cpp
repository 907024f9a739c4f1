/*
 * Checks the drawing primitives in three ways: against small pictures, against plain geometry
 * worked out pixel by pixel, and against each other, where two routes must give the same bitmap.
 * The random tests share everyShape, which lays out each kind of shape from six points, and
 * forRandomShapes, which hands a check one drawing to run on as many canvases as it likes. The
 * last tests turn to the state of the context: mapping, clip, and saving and restoring.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "support/pictures.h"

namespace zeph::test {
namespace {

constexpr Rgb kBlue = 0x3366CC;
constexpr Rgb kYellow = 0xFFCC00;

using Points = std::vector<DevicePoint>;
using Drawing = std::function<void(DeviceContext&)>;

// The seed is fixed, so a failing round comes back in the next run. Both limits of between can
// occur.
class Dice {
 public:
  int between(int low, int high) { return std::uniform_int_distribution(low, high)(generator_); }

  Points points(int count, int low, int high) {
    Points result(count);
    for (DevicePoint& p : result) p = {between(low, high), between(low, high)};
    return result;
  }

 private:
  std::mt19937 generator_{7};
};

// Each kind of shape, laid out by six points.
std::vector<Drawing> everyShape(const Points& p) {
  // The corners are taken as they fall, so the box may be turned round or empty.
  const DeviceRect box = {p[0].x, p[0].y, p[1].x, p[1].y};
  // The captures copy the points and the box: callers pass a temporary list, which may be gone
  // when a drawing runs.
  return {
      [=](DeviceContext& c) {
        c.moveTo(p[0]);
        c.lineTo(p[1]);
      },
      [=](DeviceContext& c) { c.polyline(p); },
      [=](DeviceContext& c) { c.polygon(p); },
      [=](DeviceContext& c) { c.rectangle(box); },
      [=](DeviceContext& c) {
        c.roundRectangle(box, {p[2].x, p[2].y});
      },
      [=](DeviceContext& c) { c.ellipse(box); },
      [=](DeviceContext& c) { c.arc(box, p[2], p[3]); },
      [=](DeviceContext& c) { c.pie(box, p[2], p[3]); },
      [=](DeviceContext& c) { c.fillText(p[0], "Wavy"); },
  };
}

// Runs `check` on random shapes, each with its own pen and brush.
void forRandomShapes(const std::function<void(const Drawing&)>& check) {
  const std::array brushes = {DeviceBrush::none(), DeviceBrush::solid(kYellow),
                              DeviceBrush::hatched(Hatch::DiagonalCross, kYellow, std::nullopt),
                              DeviceBrush::hatched(Hatch::Vertical, kYellow, kRgbBlack)};
  Dice dice;
  // Stops at the first round with a failure, before it is buried under more. Coordinates run from
  // -20 to 80 on canvases of 60, so shapes cross the edges.
  for (int round = 0; round < 60 && !testing::Test::HasFailure(); ++round) {
    int kind = 0;
    for (const Drawing& shape : everyShape(dice.points(6, -20, 80))) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", shape " << kind++);
      const int width = dice.between(0, 6);
      // Pen and brush are set inside the drawing, so that each canvas it is run on gets the same
      // ones whatever was set before.
      check([&](DeviceContext& c) {
        c.setPen(width == 0 ? DevicePen::none() : DevicePen::solid(kBlue, width));
        c.setBrush(brushes[round % brushes.size()]);
        shape(c);
      });
    }
  }
}

std::string drawn(int width, int height, const Drawing& drawing) {
  const auto canvas = newCanvas(width, height);
  canvas->setBrush(DeviceBrush::solid(kYellow));
  drawing(*canvas);
  // The line break in front matches the one that opens the raw strings.
  return '\n' + pictureText(canvas->bitmap());
}

TEST(Shapes, CoverTheExpectedPixels) {
  // A polyline leaves out its last pixel, here (6, 3), while the corner between its parts is drawn
  // once.
  EXPECT_EQ(drawn(7, 4,
                  [](DeviceContext& c) {
                    c.polyline(Points{{0, 0}, {6, 2}, {6, 3}});
                  }),
            R"(
##.....
..###..
.....##
.......
)");
  // Corners may come in either order. Right and bottom edges are excluded, so the rectangle from 0
  // to 4 covers columns 0 to 3.
  EXPECT_EQ(drawn(12, 6,
                  [](DeviceContext& c) {
                    c.rectangle({4, 4, 0, 0});
                    c.ellipse({5, 0, 12, 5});
                  }),
            R"(
####..#####.
#oo#.#ooooo#
#oo#.#ooooo#
####.#ooooo#
......#####.
............
)");
  EXPECT_EQ(drawn(10, 5,
                  [](DeviceContext& c) {
                    c.setPen(DevicePen::none());
                    c.ellipse({0, 0, 4, 4});
                    c.ellipse({5, 0, 7, 2});
                    c.rectangle({8, 1, 9, 4});
                  }),
            R"(
.oo..oo...
oooo.oo.o.
oooo....o.
.oo.....o.
..........
)");
}

TEST(Shapes, PolygonsFollowTheEvenOddRule) {
  const auto isInside = [](const Points& ring, std::int64_t x, std::int64_t y) {
    bool inside = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      DevicePoint a = ring[i];
      DevicePoint b = ring[(i + 1) % ring.size()];
      if (a.y > b.y) std::swap(a, b);
      // Taking in the upper end and not the lower counts a shared corner once and skips level
      // edges. Multiplying instead of dividing keeps the test exact, and with 64 bits even the
      // large products, about 10^18, fit.
      if (a.y <= y && y < b.y && (y - a.y) * (b.x - a.x) <= (x - a.x) * (b.y - a.y)) inside = !inside;
    }
    return inside;
  };
  Dice dice;
  const auto canvas = newCanvas(128, 70);
  canvas->setPen(DevicePen::none());
  canvas->setBrush(DeviceBrush::solid(kBlue));
  for (int round = 0; round < 100; ++round) {
    // One round in five puts corners up to 500 million pixels away, where the slopes are hardest
    // to keep exact.
    const int margin = round % 5 == 0 ? 500'000'000 : 20;
    const Points ring = dice.points(dice.between(3, 25), -margin, 130 + margin);
    canvas->bitmap().fill(kRgbWhite);
    canvas->polygon(ring);
    int wrong = 0;
    for (int y = 0; y < 70; ++y) {
      for (int x = 0; x < 128; ++x) wrong += (canvas->bitmap().pixel(x, y) == kBlue) != isInside(ring, x, y);
    }
    ASSERT_EQ(wrong, 0) << "round " << round;
  }
}

TEST(Shapes, LinesCoverThePixelsWithinHalfTheirWidth) {
  Dice dice;
  for (int round = 0; round < 100; ++round) {
    const Points ends = dice.points(2, 0, 49);
    const int width = dice.between(2, 12);
    const auto canvas = newCanvas(50, 50);
    canvas->setPen(DevicePen::solid(kBlue, width));
    canvas->polyline(ends);

    const double dx = ends[1].x - ends[0].x;
    const double dy = ends[1].y - ends[0].y;
    // A line of even width has its middle between two pixels. At width 2 a level line at y = 10
    // covers rows 9 and 10, each half a pixel from the middle after the shift.
    const double shift = width % 2 == 0 ? 0.5 : 0;
    for (int i = 0; i < 2500; ++i) {
      const double x = i % 50 - ends[0].x + shift;
      const double y = i / 50 - ends[0].y + shift;
      // How far along the line the nearest point lies, held to its ends, so the ends are round.
      // The 1.0 avoids dividing by zero when both ends coincide.
      const double t = std::clamp((x * dx + y * dy) / std::max(dx * dx + dy * dy, 1.0), 0.0, 1.0);
      const double beyond = std::hypot(x - t * dx, y - t * dy) - width / 2.0;
      // A pixel exactly on the border may go either way, since rounding decides the sign.
      if (std::abs(beyond) < 1e-9) continue;
      ASSERT_EQ(canvas->bitmap().pixel(i % 50, i / 50) == kBlue, beyond < 0) << "round " << round;
    }
  }
}

TEST(Shapes, ASharedBorderIsOneLineWhicheverWayItRuns) {
  Dice dice;
  for (int round = 0; round < 200; ++round) {
    const Points ends = dice.points(2, 0, 19);
    const auto canvas = newCanvas(20, 20);
    // With two points the polygon runs there and back. If the way back took other pixels, the
    // count would exceed the longer side plus one.
    canvas->polygon(ends);
    const int length = std::max(std::abs(ends[1].x - ends[0].x), std::abs(ends[1].y - ends[0].y));
    ASSERT_EQ(countPixels(canvas->bitmap(), kRgbBlack), length == 0 ? 0 : length + 1);
  }
}

TEST(Shapes, WedgesRunCounterClockwiseAndTileTheirEllipse) {
  const DeviceRect box = {0, 0, 41, 31};
  const auto quarter = newCanvas(41, 31);
  // The rays lie far outside the box, so only their direction from the centre (20, 15) counts:
  // from due right to straight up, which is the upper right quarter.
  quarter->arc({0, 0, 40, 30}, {99, 15}, {20, -99});
  EXPECT_EQ(inkBounds(quarter->bitmap()), (DeviceRect{20, 0, 40, 15}));

  const auto whole = newCanvas(41, 31);
  const auto pieces = newCanvas(41, 31);
  whole->ellipse(box);
  // Equal rays mean the full turn, not an empty arc.
  pieces->arc(box, {7, 3}, {7, 3});
  EXPECT_EQ(countDifferences(whole->bitmap(), pieces->bitmap()), 0);

  for (DeviceContext* context : {whole.get(), pieces.get()}) {
    context->setPen(DevicePen::none());
    context->setBrush(DeviceBrush::solid(kBlue));
    context->setMixMode(MixMode::NotXor);  // shows overlaps as well as gaps
  }
  whole->ellipse(box);
  // In counter-clockwise order from the upper right, with a very thin wedge between the last two.
  // Each ray ends one piece and starts the next.
  const Points rays = {{41, 0}, {20, 0}, {0, 31}, {3, 31}};
  for (std::size_t i = 0; i < rays.size(); ++i) pieces->pie(box, rays[i], rays[(i + 1) % rays.size()]);
  EXPECT_EQ(countDifferences(whole->bitmap(), pieces->bitmap()), 0);
}

TEST(Shapes, PatternsAreAnchoredAtTheDeviceOrigin) {
  EXPECT_EQ(drawn(12, 3,
                  [](DeviceContext& c) {
                    c.setPen(DevicePen::none());
                    c.setBrush(DeviceBrush::patterned({0xC0, 0x01, 0xC0}, kRgbBlack, kYellow));
                    // Starts at column 1 to show that the pattern is not shifted along with it:
                    // the first of its two leading dark pixels is cut off, and both return at
                    // columns 8 and 9.
                    c.rectangle({1, 0, 11, 2});
                    c.setBrush(DeviceBrush::patterned({0xC0, 0x01, 0xC0}, kRgbBlack, std::nullopt));
                    c.rectangle({1, 2, 11, 3});
                  }),
            R"(
.#oooooo##o.
.oooooo#ooo.
.#......##..
)");
}

// On white, not-xor gives the very colour that is drawn, provided that no pixel is mixed twice.
TEST(Shapes, NotXorMixesEachPixelOnceAndUndoesItself) {
  for (const PixelFormat format : {PixelFormat::TrueColour, PixelFormat::Paletted, PixelFormat::Monochrome}) {
    // Kept for all shapes of one format, which works because the second drawing of each must bring
    // back a fully white canvas of 60 * 60 pixels.
    const auto mixed = newCanvas(60, 60, format);
    mixed->setMixMode(MixMode::NotXor);
    forRandomShapes([&](const Drawing& shape) {
      const auto copied = newCanvas(60, 60, format);
      shape(*copied);
      shape(*mixed);
      EXPECT_EQ(countDifferences(copied->bitmap(), mixed->bitmap()), 0);
      shape(*mixed);
      EXPECT_EQ(countPixels(mixed->bitmap(), kRgbWhite), 3600);
    });
  }
}

TEST(Shapes, DrawingUnderAClipEqualsTheCroppedDrawing) {
  const DeviceRect clip = {17, 11, 43, 38};
  forRandomShapes([&](const Drawing& shape) {
    const auto full = newCanvas(60, 60);
    const auto clipped = newCanvas(60, 60);
    const auto cropped = newCanvas(60, 60);
    shape(*full);
    // Leaves white outside the clip, which is what the clipped canvas must show there as well.
    cropped->copyFrom(*full, clip);
    clipped->intersectClip(clip);
    shape(*clipped);
    EXPECT_EQ(countDifferences(cropped->bitmap(), clipped->bitmap()), 0);
  });
}

TEST(Shapes, ExtremeCoordinatesWriteNothingOutsideTheBitmap) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const std::array values = {-kMax - 1, -40000, -1, 0, 7, 16, 32767, kMax};
  constexpr std::uint32_t kMargin = 0x12345678;
  std::vector<std::uint32_t> memory(20 * 20, kMargin);
  // The bitmap begins two rows down and two columns in, with a row step of 80 bytes, or 20 words.
  // That leaves a frame two words wide on each side to catch stray writes.
  DeviceContext context(std::make_shared<Bitmap>(Bitmap::wrap(&memory[2 * 20 + 2], 16, 16, 80).value()));
  const Bitmap picture = Bitmap::create(3, 3).value();

  Dice dice;
  const auto any = [&] { return values[dice.between(0, values.size() - 1)]; };
  for (int round = 0; round < 300; ++round) {
    Points p(6);
    for (DevicePoint& point : p) point = {any(), any()};
    context.setPen(DevicePen::solid(kBlue, any()));
    context.setMixMode(round % 2 == 0 ? MixMode::Copy : MixMode::NotXor);
    context.setFont({.height = any(), .angle = any(), .underline = true});
    context.setTextBackground(kYellow);
    // Takes back the mapping and the clip after each round; a clip kept from round to round would
    // soon shut out the drawing.
    const SavedDeviceState saved(context);
    if (round % 3 == 0) context.setMapping({p[4], {any(), any()}, p[5], {any(), any()}});
    if (round % 5 == 0) context.intersectClip({any(), any(), any(), any()});
    for (const Drawing& shape : everyShape(p)) shape(context);
    context.drawText(p[0], "Wavy");
    context.drawBitmap({any(), any(), any(), any()}, picture, {any(), any(), any(), any()},
                       {.shrink = ShrinkMode::KeepBlack});
  }
  // The frame holds 400 - 256 = 144 words. A stray write lowers the count, and a bitmap pixel that
  // took the frame's value would raise it.
  EXPECT_EQ(std::count(memory.begin(), memory.end(), kMargin), 20 * 20 - 16 * 16);
}

TEST(DeviceContext, MapsLogicalUnitsToPixels) {
  const auto mapped = newCanvas(40, 40);
  // A window extent of zero would mean dividing by zero, so it is refused.
  EXPECT_FALSE(mapped->setMapping({.windowExtent = {0, 1}}));
  // In x, 150 becomes (150 - 100) / 10 + 5 = 10. In y the viewport runs upwards, so 40 becomes 40
  // - 40 / 4 = 30, and the box arrives with top and bottom exchanged.
  ASSERT_TRUE(mapped->setMapping({{100, 0}, {10, 4}, {5, 40}, {1, -1}}));
  EXPECT_EQ(mapped->mapping().toLogical({10, 30}), (DevicePoint{150, 40}));
  // Widths are scaled as well: 30 units at ten to the pixel match the pen of 3 below.
  mapped->setPen(DevicePen::solid(kBlue, 30));
  mapped->roundRectangle({150, 40, 400, 140}, {100, 40});

  const auto direct = newCanvas(40, 40);
  direct->setPen(DevicePen::solid(kBlue, 3));
  direct->roundRectangle({10, 5, 35, 30}, {10, 10});
  EXPECT_EQ(countDifferences(mapped->bitmap(), direct->bitmap()), 0);
}

TEST(DeviceContext, SavesNest) {
  const auto context = newCanvas(40, 40);
  const int width = context->textWidth("Lima");
  context->intersectClip({5, 5, 50, 30});
  {
    const SavedDeviceState saved(*context);
    context->setPen(DevicePen::none());
    context->intersectClip({0, 10, 20, 40});
    context->save();
    // Shares nothing with the clip in force, which ends at column 20, so it is empty until restore
    // brings the former one back.
    context->intersectClip({30, 0, 40, 40});
    EXPECT_TRUE(context->clipPixels().empty());
    EXPECT_TRUE(context->restore());
    EXPECT_EQ(context->clipPixels(), (DeviceRect{5, 10, 20, 30}));
    // The end of the block must undo this level as well as its own, or the large font and the
    // smaller clip would remain.
    context->save();  // left open
    context->setFont({.height = 50});
    EXPECT_GT(context->textWidth("Lima"), width);
  }
  EXPECT_EQ(context->clipPixels(), (DeviceRect{5, 5, 40, 30}));
  EXPECT_EQ(context->pen(), DevicePen{});
  EXPECT_EQ(context->textWidth("Lima"), width);
  // Nothing is left on the stack, which shows that the open level was removed and not just
  // skipped.
  EXPECT_FALSE(context->restore());
}

}  // namespace
}  // namespace zeph::test
