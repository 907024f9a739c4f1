/*
 * Opens checkerboard images as raster tables and compares what is drawn with colours worked out
 * independently for each window pixel. `open` writes the image and its definition into a temporary
 * folder, `addAtAnyZoom` puts the table on a map and gives the map the raster's coordinate system,
 * and `show` then chooses the view in image pixels, so the calls have to come in that order. The
 * remaining tests cover stopping, palettes, layer queries and how long the raster library stays
 * loaded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/map/view.h"
#include "frame/cancel.h"
#include "messages/raster_tables.h"
#include "support/coord_systems.h"
#include "support/maps.h"
#include "support/objects.h"
#include "support/rasters.h"
#include "support/tables.h"
#include "tables/lifecycle/open.h"
#include "tables/raster/raster_table.h"

namespace zeph::test {
namespace {

// 8 by 4 degrees, so on a board of 8 by 4 pixels one image pixel is one degree each way.
constexpr RectD kGround = {10, 50, 18, 54};

class RasterLayers : public testing::Test {
 protected:
  // Runs before the members are destroyed, so the tables are closed before `folder` goes.
  void TearDown() override { tab_CloseAll(); }

  TableRef open(const std::string& imageBytes, Point32 size, const std::string& styles = {},
                const RectD& ground = kGround) {
    // The counter gives every table its own files, so a test can have several open at once.
    const std::string name = "scan" + std::to_string(++count_);
    folder.write(name + ".img", imageBytes);
    return tab_OpenTable(folder.write(name + ".tab", rasterDefinition(name + ".img", size, ground, styles)));
  }

  TableRef openBoard(Point32 size, const std::string& styles = {}) {
    return open(checkerboardFile(size.x, size.y), size, styles);
  }

  static Layer& addAtAnyZoom(const TestMap& map, const TableRef& table) {
    Layer& layer = map.add(*table);
    // With zoom layering on, the layer would vanish at some of the zooms used here.
    layer.setFlags(LayerFlags::ZoomLayering, false);
    map_AdoptRasterSystem(map.instance());
    return layer;
  }

  // Shows the board from one of its pixel positions on, with so many window pixels to a square.
  static void show(const TestMap& map, PointD corner, double squareSize) {
    // The window size divided by the square size is the number of squares in view: 160 pixels at
    // 20 make 8 columns. This holds only once the map has taken over the raster's system.
    map.show({corner.x, corner.y, corner.x + map.bitmap().width() / squareSize,
              corner.y + map.bitmap().height() / squareSize});
  }

  // Counts the window pixels that differ from the computed board, with white expected outside it.
  // `odd` replaces the colour of the odd squares where something else should show through.
  static int wrongPixels(const Bitmap& picture, Point32 size, PointD corner, double squareSize, Rgb odd = kOddSquare) {
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Samples the middle of the pixel. `floor` matters left of the board: -0.475 must give
        // column -1, while a plain cast would give 0 and count it as inside.
        const int column = static_cast<int>(std::floor(corner.x + (x + 0.5) / squareSize));
        const int row = static_cast<int>(std::floor(corner.y + (y + 0.5) / squareSize));
        const bool inside = column >= 0 && column < size.x && row >= 0 && row < size.y;
        wrong += picture.pixel(x, y) != (!inside ? kRgbWhite : (column + row) % 2 == 0 ? kEvenSquare : odd);
      }
    }
    return wrong;
  }

  TempFolder folder;

 private:
  int count_ = 0;
};

TEST_F(RasterLayers, BoardLandsOnTheComputedPixels) {
  struct Case {
    Point32 size;
    PointD corner;
    double squareSize;
  };
  // The fourth case shows 0.25 by 0.125 image pixels around the corner where four squares meet.
  // The last board is wider than a signed 16-bit number can count, and its right end, column
  // 40000, is in view.
  for (const Case& c : {Case{{8, 4}, {0, 0}, 20},
                        {{8, 4}, {-2.25, -1.5}, 20},     // with room around it
                        {{8, 4}, {5.3, 2.6}, 20},        // cut by the window
                        {{8, 4}, {2.875, 0.9375}, 640},  // less than one of its pixels in view
                        {{8, 4}, {-20, 0}, 20},          // out of view
                        {{40000, 8}, {39970.25, -1}, 4}}) {
    const TestMap map(160, 80);
    addAtAnyZoom(map, openBoard(c.size));
    show(map, c.corner, c.squareSize);
    EXPECT_EQ(wrongPixels(map.draw(), c.size, c.corner, c.squareSize), 0) << c.corner.x;
    EXPECT_EQ(err_GetText(), "");
  }
}

TEST_F(RasterLayers, ReadsEveryFormat) {
  for (const auto format : {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::Tiff, ImageFormat::Jpeg}) {
    const TestMap map(160, 80);
    addAtAnyZoom(map, open(checkerboardFile(8, 4, format), {8, 4}));
    show(map, {0, 0}, 20);
    EXPECT_EQ(countPixels(map.draw(), kRgbWhite), 0);
    // JPEG may alter the colours, so for it only full coverage is required.
    EXPECT_TRUE(format == ImageFormat::Jpeg || wrongPixels(map.bitmap(), {8, 4}, {0, 0}, 20) == 0);
  }
}

TEST_F(RasterLayers, TransparentColourShowsWhatIsBelow) {
  MapObject ground = region({box(9'000'000, 49'000'000, 19'000'000, 55'000'000)});
  ground.brush = {.pattern = 2, .foreColour = kBlack};
  const TestTable below(folder / "below", {{"n", ValueKind::Integer}}, {{{1}, ground}});
  const TestMap map(160, 80);
  // The colour named here is one off the squares' own, so a near match must count as transparent
  // as well.
  addAtAnyZoom(map, openBoard({8, 4}, "RasterStyle 5 " + std::to_string(kOddSquare + 1)));
  // Added second and therefore drawn below; its black shows wherever the board is transparent.
  map.add(*below);
  show(map, {0, 0}, 20);
  savePicture(map.draw(), "raster_transparent");
  EXPECT_EQ(wrongPixels(map.bitmap(), {8, 4}, {0, 0}, 20, kRgbBlack), 0);
}

TEST_F(RasterLayers, StylesChangeTheTone) {
  // The last case names the square's colour as stored in the image, although the style before it
  // turns that square grey. White shows that transparency goes by the image's colour, not by the
  // toned one.
  const std::pair<std::string, Rgb> cases[] = {
      {"1 60", 0xF37353},  {"1 0", kRgbBlack}, {"2 25", 0xA06050},
      {"2 100", 0xFF0000}, {"4 1", 0x636363},  {"4 1, 5 " + std::to_string(kEvenSquare), kRgbWhite}};
  for (const auto& [styles, expected] : cases) {
    const TestMap map(160, 80);
    addAtAnyZoom(map, openBoard({8, 4}, "RasterStyle " + styles));
    show(map, {0, 0}, 20);
    EXPECT_EQ(map.draw().pixel(5, 5), expected) << styles;
  }
}

TEST_F(RasterLayers, DrawsOnlyItsRectangleUnderAnyMapping) {
  const TestMap map(160, 80);
  const Layer& layer = addAtAnyZoom(map, openBoard({8, 4}));
  show(map, {0, 0}, 20);

  const auto canvas = newCanvas(340, 160);
  // Two canvas pixels to a unit, starting at x = 20. The area from 0 to 33 therefore lands on
  // pixels 20 to 86.
  canvas->setMapping({.viewportOrigin = {20, 0}, .viewportExtent = {2, 2}});
  const auto draw = [&](const Rect16& area) {
    return ras_DrawTable(*canvas, area, layer.converter, *layer.descriptor);
  };
  // An area wholly beside the board draws nothing and says so with false.
  EXPECT_FALSE(draw({-10, 0, 0, 80}));
  EXPECT_TRUE(draw({0, 0, 33, 80}));
  EXPECT_EQ(inkBounds(canvas->bitmap()), (DeviceRect{20, 0, 86, 160}));
  EXPECT_TRUE(draw({33, 0, 160, 80}));
  // The two parts must join without a seam at 33. The squares are now 40 pixels wide, and the
  // shift of 20 is half a square, hence the corner at -0.5.
  EXPECT_EQ(wrongPixels(canvas->bitmap(), {8, 4}, {-0.5, 0}, 40), 0);
}

TEST_F(RasterLayers, HostCanStopAnImagePartWay) {
  const TestMap map(400, 200);
  const Layer& layer = addAtAnyZoom(map, openBoard({8, 4}));
  show(map, {0, 0}, 50);

  // Static, because a lambda used as a plain function pointer cannot capture.
  static int polls = 0;
  map_SetActiveCancelCallback([](std::int16_t) -> ZephBool { return ++polls > 1; });
  const auto canvas = newCanvas(400, 200);
  // The second poll stops the drawing: some rows are done, not all, and no error is reported
  // because the host asked for it.
  EXPECT_FALSE(ras_DrawTable(*canvas, {0, 0, 400, 200}, layer.converter, *layer.descriptor));
  EXPECT_GT(inkBounds(canvas->bitmap()).bottom, 0);
  EXPECT_LT(inkBounds(canvas->bitmap()).bottom, 200);
  EXPECT_EQ(err_GetText(), "");
}

TEST_F(RasterLayers, VectorLayerAboveLinesUp) {
  // The square in the third column and the second row.
  MapObject square = region({box(12'000'000, 52'000'000, 13'000'000, 53'000'000)});
  square.brush = {.pattern = 2, .foreColour = kBlack};
  const TestTable fields(folder / "fields", {{"n", ValueKind::Integer}}, {{{1}, square}});
  const TestMap map(160, 80);
  // Set before the raster is added, so the map has to leave this projection for the raster's
  // system for the layers to line up.
  map.project(earthSystem(ZEPH_PROJ_MERCATOR, {0}));
  map.add(*fields);
  addAtAnyZoom(map, openBoard({8, 4}));
  show(map, {1.25, 0.5}, 40);

  savePicture(map.draw(), "raster_under_vector");
  // The square covers pixels 30 to 70 across and 20 to 60 down, since (2 - 1.25) * 40 = 30 and (1
  // - 0.5) * 40 = 20. The tolerance of 81 is one extra row and column: 41 * 41 - 40 * 40.
  EXPECT_NEAR(countPixels(map.bitmap(), kRgbBlack), 40 * 40, 81);
  for (const DevicePoint p : {DevicePoint{30, 20}, {69, 59}}) EXPECT_EQ(map.bitmap().pixel(p.x, p.y), kRgbBlack);
  EXPECT_EQ(map.bitmap().pixel(29, 19), kOddSquare);
  EXPECT_EQ(map.bitmap().pixel(71, 61), kOddSquare);
}

TEST_F(RasterLayers, LayerExportsKnowARaster) {
  const TestMap map(160, 80);
  EXPECT_EQ(CVQueryRasterLibrary(map), nullptr);
  // An open table is not enough: until the raster is a layer of this map the query returns null,
  // now with an error.
  const TableRef scan = open(checkerboardFile(400, 200), {400, 200}, {}, {10, 50, 10.4, 50.2});
  EXPECT_FALSE(err_Holds(msg::NoRasterPalette));
  EXPECT_EQ(CVQueryRasterLibrary(map), nullptr);
  EXPECT_TRUE(err_Holds(msg::NoRasterPalette));

  // Added directly, not through `addAtAnyZoom`, so that zoom layering stays on for the zooming out
  // below.
  const ZephLayer layer = map.add(*scan).handle;
  EXPECT_TRUE(CVIsLayerKind(map, layer, ZEPH_LAYER_RASTER));
  EXPECT_NE(CVQueryRasterLibrary(map), nullptr);
  EXPECT_LT(countPixels(map.draw(), kRgbWhite), 160 * 10);
  EXPECT_FALSE(map.rotate(30));
  ZephCSysParms system{};
  EXPECT_TRUE(CVGetRasterAdjustedProjection(map, &system, 0));

  // Zooming out twice leaves the range in which the layer is shown, so it is neither visible nor
  // drawn.
  CVZoomOut(map, 78, 38, 82, 50);
  CVZoomOut(map, 70, 35, 82, 47);
  EXPECT_FALSE(CVThemeLayerVisible(map, layer));
  EXPECT_EQ(countPixels(map.draw(), kRgbWhite), 160 * 80);

  ZephBool hadTheme = 0;
  ZephBool empty = 0;
  CVRemoveLayer(map, layer, &hadTheme, &empty);
  EXPECT_EQ(CVQueryRasterLibrary(map), nullptr);
}

TEST_F(RasterLayers, PalettedBitmapGetsTheImagesColoursAndKeepsItsPicture) {
  const TestMap map(160, 80);
  addAtAnyZoom(map, openBoard({8, 4}));
  const auto canvas = newCanvas(256, 1, PixelFormat::Paletted);
  Bitmap& bitmap = canvas->bitmap();
  bitmap.setPixel(0, 0, kEvenSquare);
  // The palette has no exact match yet, so the pixel holds a substitute. It must look the same
  // after the palette has been changed.
  const Rgb drawn = bitmap.pixel(0, 0);
  ASSERT_NE(drawn, kEvenSquare);

  EXPECT_TRUE(ras_RealizePalette(&map.instance(), *canvas));
  EXPECT_EQ(bitmap.pixel(0, 0), drawn);
  for (const Rgb colour : {kEvenSquare, kOddSquare, Rgb{0xFF0000}}) EXPECT_EQ(canvas->nearestColour(colour), colour);
}

TEST_F(RasterLayers, LibraryStaysLoadedWhileAnyImageIsOpen) {
  // Without images the library is not there to be asked, which is no error.
  const auto loaded = [&] {
    // An old message would look like an answer from the library, so it is cleared before each
    // question.
    err_Clear();
    return ras_GetPalette(&folder) != nullptr || err_Holds(msg::NoRasterPalette);
  };
  const TableRef first = openBoard({8, 4});
  const TableRef second = openBoard({2, 2});
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(loaded());
  tab_Close(*first);
  EXPECT_TRUE(loaded());
  tab_Close(*second);
  EXPECT_FALSE(loaded());
  // The returned reference is dropped at once, yet the table stays open until it is closed, and
  // the library with it.
  EXPECT_TRUE(openBoard({2, 2}));
  EXPECT_TRUE(loaded());
}

TEST_F(RasterLayers, FailedOpenLeavesNothing) {
  folder.write("good.png", checkerboardFile(2, 2));
  folder.write("cut.png", checkerboardFile(2, 2).substr(0, 40));
  // The three cases fail at different stages: a file cut to 40 bytes, two control points instead
  // of three, and three points on one line, which cannot fix a position in the plane.
  const std::tuple<std::string, std::string, Message> cases[] = {
      {"cut.png", "(0, 0) (0, 0), (1, 0) (2, 0), (0, 1) (0, 2)", msg::RasterImageNotOpened},
      {"good.png", "(0, 0) (0, 0), (1, 0) (2, 0)", msg::TooFewControlPoints},
      {"good.png", "(0, 0) (0, 0), (1, 1) (1, 1), (2, 2) (2, 2)", msg::RasterHasNoCoordSys}};
  for (const auto& [image, points, message] : cases) {
    err_Clear();
    EXPECT_FALSE(tab_OpenTable(folder.write("bad.tab", "!table\n!version 300\nDefinition Table File \"" + image +
                                                           "\" Type RASTER " + points + " CoordSys Earth")));
    EXPECT_TRUE(err_Holds(message)) << err_GetText();
    // A null palette without `NoRasterPalette` means the library is unloaded, so the failed open
    // has let go of its image.
    EXPECT_EQ(ras_GetPalette(&folder), nullptr);
    EXPECT_FALSE(err_Holds(msg::NoRasterPalette)) << "an image is still open";
  }
}

}  // namespace
}  // namespace zeph::test
