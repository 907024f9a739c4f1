/*
 * Draws maps into a bitmap through the exported calls and then judges pixels, so the tests hold
 * for what a host would see. The fixture builds layers from small tables, and the tests read the
 * map's own bitmap after a draw. The callbacks given to the map capture nothing and forward to the
 * file-wide `onPoll` and `onUserDraw`, which a test must fill before it draws. Several checks rely
 * on what an earlier call left in the bitmap, so the order of the draws matters.
 */
#include "display/drawing/draw_map.h"

#include <functional>

#include "display/map_fixture.h"
#include "messages/maps.h"
#include "platform/device/handles.h"

namespace zeph::test {
namespace {

constexpr PenStyle kRoad = {.width = 5, .pattern = 32 | kPenInterleaved, .colour = kRed};  // cased in black

// What the two callbacks do.
std::function<bool()> onPoll;
std::function<void(ZephLayer, ZephContext, const Rect32&)> onUserDraw;

class Drawing : public MapFixture {
 protected:
  void pollWith(std::function<bool()> poll) {
    onPoll = std::move(poll);
    // The check of `onPoll` comes first because calling an empty `std::function` throws, and a
    // poll may come when no test function is set.
    CVSetCancelCallback(map, [](int16_t) -> ZephBool { return onPoll && onPoll(); });
  }

  // The stored function may hold references to locals of the test body, which no longer exist at
  // this point.
  void TearDown() override { onPoll = nullptr; }

  void drawPart(const Rect32& rect) const {
    CVDrawMap(map, map.context(), map.context(), 0, 0, &rect, ZEPH_DRAW_ALL, 1);
  }

  // Regions with lakes, roads and towns, over 40 by 20 degrees.
  void addScenery() {
    std::vector<MapObject> regions;
    std::vector<MapObject> roads;
    std::vector<MapObject> towns;
    for (const DataFeature& feature : generateMapData({-20, -10, 20, 10}, 4, 2, 12)) {
      regions.push_back(regionOf(feature));
      // The new region is already counted here, so the first gets pattern 2, the second 3 and so
      // on, and no two regions share one.
      regions.back().brush = {
          .pattern = static_cast<int>(regions.size()) + 1, .foreColour = kGreen, .backColour = kWhite};
      const Point32 centre = rect_Center32(regions.back().mbr);
      // Roads run from the centres of their regions to one common point near the origin, so their
      // pens overlap there.
      roads.push_back(stroked({centre, degrees(0.3, 0.2)}, kRoad));
      towns.push_back(obj_NewPoint({centre.x + 4'700'000, centre.y}));
    }
    map.add(table("regions", regions));
    map.add(table("roads", roads), true);
    map.add(table("towns", towns), true);
  }

  // Three squares side by side, rows 1 to 3, about the longitudes 1, 3 and 5.
  Layer& addSquares() {
    return map.add(table("squares", {filled({degreeBox(0, 0, 2, 2)}, kRed), filled({degreeBox(2, 0, 4, 2)}, kRed),
                                     filled({degreeBox(4, 0, 6, 2)}, kRed)}));
  }

  // Draws the map anew on each call, so a changed layer setting shows without further steps. White
  // means that nothing was drawn on that square.
  std::vector<Rgb> squareColours() const {
    map.draw();
    return {colourAt({1, 1}), colourAt({3, 1}), colourAt({5, 1})};
  }
};

using testing::ElementsAre;

TEST_F(Drawing, LeavesHolesEmptyAtAnyZoom) {
  map.add(
      table("land", {filled({degreeBox(-80, -60, 80, 60), degreeBox(0, 0, 10, 10), degreeBox(30, 0, 40, 9)}, kRed)}));
  // Dividing by 7 gives eight views, from 1 down to about 1.2e-6 degrees. At the last one the edge
  // of the land, 80 degrees away, would lie more than 6e9 pixels off, which no 32-bit device
  // coordinate can hold.
  for (double half = 1; half > 1e-6; half /= 7) {
    SCOPED_TRACE(half);
    map.show(rect_AroundPointD({0, 0}, 2 * half, half));  // the corner of a hole
    const Bitmap& corner = map.draw();
    // The hole fills the upper right quarter, 200 by 100 pixels. The tolerance of 300 is one row
    // plus one column along its two edges.
    EXPECT_NEAR(countPixels(corner, kWhite), 200 * 100, 300);
    EXPECT_EQ(corner.pixel(300, 50), kWhite);

    // This view lies wholly inside the second hole, and the next one wholly on the land between
    // the two holes.
    map.show(rect_AroundPointD({35, 4}, 2 * half, half));
    EXPECT_EQ(countPixels(map.draw(), kWhite), 400 * 200);
    map.show(rect_AroundPointD({20, 4}, 2 * half, half));
    EXPECT_EQ(countPixels(map.draw(), kRed), 400 * 200);
  }
}

TEST_F(Drawing, InTilesEqualsOneDrawing) {
  addScenery();
  for (const double rotation : {0, 25}) {
    map.rotate(rotation);
    // `draw` hands out the map's own bitmap, which the tiles below paint over, so the reference
    // picture has to be a copy.
    const Bitmap whole = map.draw().clone();
    savePicture(whole, "scenery");

    map.bitmap().fill(kWhite);
    drawPart({0, 0, 199, 97});
    EXPECT_EQ(inkBounds(map.bitmap()).right, 199);
    // The four tiles share the edges x = 199 and y = 97. This one has its left and right, and its
    // top and bottom, swapped; the next reaches far outside the bitmap, past the range of 16-bit
    // coordinates. Both must still cover just their quarter.
    drawPart({400, 97, 199, 0});
    drawPart({-70000, 97, 199, 70000});
    drawPart({199, 97, 400, 200});
    EXPECT_EQ(countDifferences(map.bitmap(), whole), 0);
  }
}

TEST_F(Drawing, InterleavesRoadsAfterTheRestOfTheirLayer) {
  for (const bool interleaved : {true, false}) {
    PenStyle wide = kRoad;
    // Masking removes the interleave flag and keeps the pattern, so both passes use the same cased
    // line.
    if (!interleaved) wide.pattern &= kPenPatternMask;
    PenStyle narrow = wide;
    narrow.width = 3;
    const ZephLayer layer =
        map.add(table(interleaved ? "woven" : "plain",
                      {stroked({degrees(-20, 0), degrees(20, 0)}, wide),
                       stroked({degrees(0, -10), degrees(0, 10)}, narrow), filled({degreeBox(8, -2, 12, 2)}, kBlue)}))
            .handle;
    const Bitmap& picture = map.draw();
    int casingAcrossRoad = 0;
    // Row 100 runs along the middle of the wide road, across the narrow one. Drawn one after the
    // other, the later narrow road leaves its two casing pixels there; interleaved, the crossing
    // is open and the count is 0.
    for (int x = 190; x < 210; ++x) casingAcrossRoad += picture.pixel(x, 100) == kBlack;
    EXPECT_EQ(casingAcrossRoad, interleaved ? 0 : 2);
    // The blue box comes last in the table and covers a plain road, but interleaved roads wait
    // until the other objects of the layer are done.
    EXPECT_EQ(colourAt({10, 0}), interleaved ? kRed : kBlue);
    EXPECT_GT(countPixels(picture, kBlack), 900);
    // Without this the first pass's layer would still be drawn in the second.
    CVRemoveLayer(map, layer, nullptr, nullptr);
  }
}

TEST_F(Drawing, FollowsTheLayersOrderAndSettings) {
  Layer& top = map.add(table("top", {filled({degreeBox(0, 0, 2, 1)}, kRed)}));
  const Layer& bottom = map.add(table("bottom", {filled({degreeBox(0, 0, 2, 1)}, kBlue)}));
  // Redraws the whole map, unlike the direct `pixel` calls below, which look at what the previous
  // call left behind. The layer added first ends up on top.
  const auto centre = [&] { return map.draw().pixel(200, 100); };
  EXPECT_EQ(centre(), kRed);

  top.displayMode = DisplayMode::LayerStyles;
  top.styles.brush.foreColour = kGreen;
  EXPECT_EQ(centre(), kGreen);

  top.flags |= LayerFlags::NotDrawn;
  EXPECT_EQ(centre(), kBlue);
  // A layer asked for by name is drawn despite `NotDrawn`. The pixel was blue after the last full
  // draw, so green can only come from this call.
  CVDrawLayer(map, top.handle, map.context(), map.context(), 0, 0, nullptr, 0);
  EXPECT_EQ(map.bitmap().pixel(200, 100), kGreen);
  CVDrawMap(map, map.context(), map.context(), 0, 0, nullptr, ZEPH_DRAW_SELECTION_ONLY, 1);
  EXPECT_EQ(map.bitmap().pixel(200, 100), kGreen);

  top.displayMode = DisplayMode::Hidden;
  // Even a hidden layer is drawn when asked for directly, now in the object's own red since
  // `LayerStyles` no longer applies.
  map_DrawLayerNow(map.instance(), top, std::nullopt);
  EXPECT_EQ(map.bitmap().pixel(200, 100), kRed);
  CVRemoveLayer(map, bottom.handle, nullptr, nullptr);
  top.flags = LayerFlags::None;
  EXPECT_EQ(centre(), kWhite);
}

TEST_F(Drawing, StylesALayerByTheValueThemesAboveIt) {
  Layer& base = addSquares();
  Layer& lower = addTheme(base, ThemeType::Ranges, {{1, kGreen}, {2, kGreen}});
  Layer& upper = addTheme(base, ThemeType::IndividualValues, {{2, kBlue}});
  // Row 1 has a value in the lower theme only, row 2 in both, where the upper one wins, and row 3
  // in neither, so it keeps its own red.
  EXPECT_THAT(squareColours(), ElementsAre(kGreen, kBlue, kRed));

  base.displayMode = DisplayMode::Hidden;
  // Hiding the base takes away only the squares that no theme styles; the themes go on drawing
  // theirs.
  EXPECT_THAT(squareColours(), ElementsAre(kGreen, kBlue, kWhite));
  lower.displayMode = DisplayMode::Hidden;
  EXPECT_THAT(squareColours(), ElementsAre(kWhite, kBlue, kWhite));
  upper.displayMode = DisplayMode::Hidden;
  EXPECT_TRUE(inkBounds(map.draw()).empty());
}

TEST_F(Drawing, ScattersTheSameDotsEachTime) {
  Layer& base = addSquares();
  addTheme(base, ThemeType::DotDensity, {{1, -5}, {2, 10}});
  base.displayMode = DisplayMode::Hidden;
  const Bitmap dots = map.draw().clone();
  // Three dots of four pixels, all from row 2: the negative value of row 1 gives none. The middle
  // square spans pixels 133 to 267, and a dot may stick out by up to 2 on the right.
  EXPECT_EQ(countPixels(dots, kGreen), 3 * 4);
  EXPECT_GE(inkBounds(dots).left, 133);
  EXPECT_LE(inkBounds(dots).right, 267 + 2);
  EXPECT_EQ(countDifferences(map.draw(), dots), 0);
}

TEST_F(Drawing, CancelledAtAnyPollLeavesEverythingAsItWas) {
  addScenery();
  addTheme(*map.instance().view.layers.back(), ThemeType::Ranges, {{1, kBlue}});
  int polls = 0;
  // The condition never holds, so this run goes to its end and only counts the polls.
  pollWith([&] { return ++polls < 0; });
  const Bitmap whole = map.draw().clone();
  const int total = polls;
  ASSERT_GT(total, 24);

  const auto context = dev_FindContext(map.context());
  // Stops the drawing once at every poll that a full run makes. An equal count afterwards shows
  // that nothing polls again after the host has said stop.
  for (int stopAt = 1; stopAt <= total; ++stopAt) {
    polls = 0;
    pollWith([&] { return ++polls == stopAt; });
    // Set anew for each run, so the check below tells whether this very run gave the caller's mode
    // back.
    context->setMixMode(MixMode::NotXor);
    drawPart({1, 1, 400, 200});
    EXPECT_EQ(polls, stopAt);
    EXPECT_EQ(context->saveDepth(), 0U);
    EXPECT_EQ(context->clipPixels(), map.bitmap().bounds());
    EXPECT_EQ(context->mixMode(), MixMode::NotXor);
    for (const TestTable& open : tables) EXPECT_EQ(open->lockCount, 0);
  }
  CVSetCancelCallback(map, nullptr);
  EXPECT_EQ(countDifferences(map.draw(), whole), 0);
}

TEST_F(Drawing, LetsTheHostDrawItsLayerAndNothingMore) {
  const ZephLayer squares = addSquares().handle;
  map.instance().userDraw = [](ZephLayer layer, ZephContext output, ZephContext, const ZephRect32* rect) {
    onUserDraw(layer, output, *rect);
  };
  ZephLayer own = nullptr;
  ASSERT_TRUE(CVAddUserDrawLayer(map, nullptr, &own));
  ASSERT_TRUE(CVMoveLayer(map, own, squares));

  onUserDraw = [&](ZephLayer layer, ZephContext output, const Rect32& rect) {
    EXPECT_EQ(layer, own);
    EXPECT_EQ(rect, (Rect32{0, 0, 200, 200}));
    zeph_context_set_brush(output, ZEPH_DEVICE_BRUSH_SOLID, kBlue);
    // Reaches beyond the bitmap on purpose: the ink must still end at 200, the right edge of the
    // part being drawn.
    zeph_draw_rectangle(output, {-5, -5, 405, 205});
    CVDrawLayer(map, squares, nullptr, nullptr, 0, 0, nullptr, 0);
    // The host leaves a changed mapping behind, and then tries to remove a layer and destroy the
    // map in the middle of the drawing. Both must be refused with `MapBeingDrawn`, since the
    // drawing still uses them.
    zeph_context_set_mapping(output, {0, 0}, {1, 1}, {500, 500}, {1, 1});
    CVRemoveLayer(map, squares, nullptr, nullptr);
    CVDestroyMap(map);
  };
  drawPart({0, 0, 200, 200});
  EXPECT_TRUE(err_Holds(msg::MapBeingDrawn));
  // Row 5 lies above the squares, so the host's blue shows there; at (100, 100) the nested
  // `CVDrawLayer` has put a red square over it.
  EXPECT_EQ(map.bitmap().pixel(100, 5), kBlue);
  EXPECT_EQ(map.bitmap().pixel(100, 100), kRed);
  EXPECT_EQ(inkBounds(map.bitmap()).right, 200);
  EXPECT_EQ(dev_FindContext(map.context())->saveDepth(), 0U);

  // The drawing has to survive a host that frees the very context it was lent.
  onUserDraw = [](ZephLayer, ZephContext output, const Rect32&) { zeph_context_free(output); };
  map.draw();
}

TEST_F(Drawing, IsCopiedAsItGrows) {
  addSquares();
  const TestMap screen(400, 200);
  const ZephContext target = screen.context();
  const ZephContext source = map.context();
  const Rect32 upperHalf = {0, 0, 400, 100};

  // With so long an interval nothing is copied during the draw, and the flush then brings over
  // only the upper half.
  CVSetIncrementalDraw(&target, &source, &upperHalf, 60000);
  map.draw();
  EXPECT_TRUE(inkBounds(screen.bitmap()).empty());
  CVFlushIncrementalDraw();
  EXPECT_EQ(inkBounds(screen.bitmap()).bottom, 100);

  screen.bitmap().fill(kWhite);
  // With an interval of 0 copies are made as the drawing goes on. The polls see the screen's ink
  // end at 133 and at 267, the right edges of the first and second square.
  CVSetIncrementalDraw(&target, &source, &upperHalf, 0);
  std::vector<int> copied;
  pollWith([&] {
    copied.push_back(inkBounds(screen.bitmap()).right);
    return false;
  });
  map.draw();
  EXPECT_THAT(copied, testing::IsSupersetOf({133, 267}));

  screen.bitmap().fill(kWhite);
  // Switches copying off, so even a flush leaves the screen white.
  CVTrelmNoIncDraw();
  map.draw();
  CVFlushIncrementalDraw();
  EXPECT_TRUE(inkBounds(screen.bitmap()).empty());
}

}  // namespace
}  // namespace zeph::test
