/*
 * Checks how geosets are written to and read from their text files, and how layers are added,
 * replaced and removed. One part works on plain Geoset records: a generator fills them with random
 * values, and a save followed by a load must return the same bytes. The other part goes through a
 * handle held by the fixture, which wraps given keys in a header and metadata block, loads them
 * and lists the layers. Loading appends to what the handle holds, and a load or save that fails
 * must leave the geoset or the old file as it was.
 */
#include "geodata/geoset/geoset.h"

#include <gmock/gmock.h>

#include <cstring>
#include <random>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/csys.h"
#include "messages/geodata.h"
#include "support/coord_systems.h"
#include "support/file_faults.h"

namespace zeph {
namespace {

using testing::HasSubstr;
using testing::Not;

// Fills records with values that the file holds exactly. They are zeroed first, padding too, to be compared as bytes.
class RandomGeoset {
 public:
  // mapUnit stays zero on purpose: a load sets it to zero, and another unit can scale the zoom on
  // saving, so the records would no longer compare equal.
  void fill(GeosetInfo& info, int projection) {
    std::memset(&info, 0, sizeof info);
    text(info.name, 255);
    info.projection.projection = static_cast<std::uint16_t>(projection);
    info.projection.params = params(projection);
    info.bounds = {real(), real(), real(), real()};
    info.centre = {real(), real()};
    info.zoom = real();
    info.autoLayer = below(2);
  }

  void fill(GeosetLayer& layer) {
    std::memset(&layer, 0, sizeof layer);
    text(layer.file, 255);
    for (auto* flag : {&layer.visible, &layer.autoLabel, &layer.selectable, &layer.duplicateLabels,
                       &layer.overlapLabels, &layer.parallelLabels, &layer.drawLabelsAfter, &layer.hasZoomRange,
                       &layer.hasLabelZoomRange, &layer.hasLabelFont, &layer.hasStyles}) {
      *flag = below(2);
    }
    any(layer.maxLabels, layer.labelLineType, layer.labelOffset, layer.labelPosition);
    // A range or label font is filled in only if its flag is set; otherwise it stays at the zeros
    // written above.
    if (layer.hasZoomRange) std::tie(layer.zoomMinimum, layer.zoomMaximum) = std::pair(real(), real());
    if (layer.hasLabelZoomRange) std::tie(layer.labelZoomMinimum, layer.labelZoomMaximum) = std::pair(real(), real());
    if (layer.hasLabelFont) fill(layer.labelFont);
    if (!layer.hasStyles) return;

    // With hasStyles set, a save writes font and symbol keys even if hasFont and hasSymbol are 0,
    // and a load raises a style's flag when it meets its key. The flags therefore start at 1, or
    // they would come back changed.
    layer.hasBrush = layer.hasPen = layer.hasLinePen = layer.hasFont = layer.hasSymbol = 1;
    any(layer.brush.pattern, layer.brush.foreColour, layer.brush.backColour);
    layer.brush.transparent = below(2);
    for (ZephPen* pen : {&layer.pen, &layer.linePen}) any(pen->style, pen->width, pen->colour);
    fill(layer.font);
    fill(layer.symbol);
  }

 private:
  // The result is a single byte, so the limit may be at most 256.
  std::uint8_t below(int limit) { return static_cast<std::uint8_t>(random_() % limit); }
  // Gives multiples of 1/64 from -1000000 to 2125000. The smallest step, 0.015625, has six
  // decimals, as many as the file writes for coordinates and zooms, so nothing is lost to
  // rounding.
  double real() { return static_cast<int>(random_() % 200'000'001) / 64.0 - 1e6; }

  template <class... Integer>
  void any(Integer&... fields) {
    ((fields = static_cast<Integer>(random_())), ...);
  }

  // Half of the texts have the full length and the others 1 to longest letters, so none is empty.
  // No null is written: the zeroed record supplies it, and the field needs one byte more than
  // longest.
  void text(char* field, int longest) {
    constexpr std::string_view kLetters = "abcXYZ01 .\"'=%+_";
    std::generate_n(field, below(2) ? longest : 1 + below(longest), [&] { return kLetters[below(kLetters.size())]; });
  }

  void fill(ZephFont& font) {
    font.styleBits = below(256);
    for (auto* flag : {&font.halo, &font.allCaps, &font.expanded, &font.box}) *flag = below(2);
    text(font.face, 31);
    any(font.size, font.foreColour, font.backColour);
  }

  void fill(ZephSymbol& symbol) {
    symbol.kind = below(2);
    any(symbol.size, symbol.colour);
    if (symbol.kind == ZEPH_SYMBOL_FONT) {
      any(symbol.code, symbol.rotation);
      return fill(symbol.font);
    }
    text(symbol.bitmapName, 31);
    symbol.applyColour = below(2);
    symbol.showBackground = below(2);
  }

  CSysParamBlock params(int projection) {
    std::vector<double> values(projection > ZEPH_PROJ_LONLAT ? csys_ParamCount(projection) : 0);
    std::ranges::generate(values, [&] { return real(); });
    CSysParamBlock block = projection == ZEPH_PROJ_LONLAT ? csys_DefaultParams() : test::earthParams(values);
    block.surface.datum = datum_Get(below(100));
    if (below(2)) block.surface.datum = {below(40), {}, real(), real(), real(), real(), real(), real(), real(), real()};
    // Replaces the whole block, including the datum chosen above. It has to come before the affine
    // step, whose result it would otherwise wipe out.
    if (projection == ZEPH_PROJ_PLANE) block = csys_PlaneParams(DistanceUnit::Foot);
    if (below(2)) {
      EXPECT_TRUE(csys_SetClauseAffine(block, DistanceUnit::Yard, {real(), real(), real(), real(), real(), real()}));
    }
    return block;
  }

  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 random_{17};
};

class Geosets : public testing::Test {
 protected:
  ~Geosets() override { CVgeoset_Free(geoset); }

  bool load(const std::string& keys, const std::string& header = "!GEOSET\n!VERSION 100\n") {
    return CVgeoset_Load(geoset,
                         folder.write("map.gst", header + "begin_metadata\n" + keys + "end_metadata\n").c_str());
  }

  bool add(const std::string& file, bool replace = false, std::int16_t offset = 0) {
    GeosetLayer layer = {.labelOffset = offset};
    str_CopyN(layer.file, file);
    return CVgeoset_AddLayer(geoset, &layer, replace);
  }

  // Also checks the walk itself: starting it reports false for an empty geoset, and one step past
  // the last layer must fail.
  std::vector<GeosetLayer> layers() const {
    std::vector<GeosetLayer> all(CVgeoset_GetLayerCount(geoset));
    ZephGeosetLayerEnum walk;
    EXPECT_EQ(CVgeoset_FirstLayer(geoset, &walk), !all.empty());
    for (GeosetLayer& layer : all) EXPECT_TRUE(CVgeoset_NextLayer(&walk, &layer, nullptr, 0));
    EXPECT_FALSE(CVgeoset_NextLayer(&walk, nullptr, nullptr, 0));
    return all;
  }

  std::string files() const {
    std::string list;
    for (const GeosetLayer& layer : layers()) list.append(layer.file).append(";");
    return list;
  }

  GeosetInfo info() const {
    GeosetInfo copy{};
    CVgeoset_GetInfo(geoset, &copy);
    return copy;
  }

  const test::TempFolder folder;
  // Built from folder, so it must be declared after it.
  const std::string path = folder / "map.gst";
  ZephGeoset geoset = CVgeoset_New();
};

std::string keysOf(const Geoset& geoset, const std::string& path) {
  EXPECT_TRUE(geoset_Save(geoset, path)) << err_GetText();
  return test::readFile(path);
}

TEST_F(Geosets, RandomOnesRoundTripInEveryProjection) {
  RandomGeoset random;
  // The remainder below takes each projection number four times.
  for (int round = 0; round < 4 * ZEPH_PROJ_COUNT; ++round) {
    Geoset saved;
    random.fill(saved.info, round % ZEPH_PROJ_COUNT);
    saved.layers.resize(4);
    for (GeosetLayer& layer : saved.layers) random.fill(layer);
    const std::string text = keysOf(saved, path);

    Geoset loaded;
    ASSERT_TRUE(geoset_Load(loaded, path)) << err_GetText();
    ASSERT_EQ(std::memcmp(&loaded.info, &saved.info, sizeof saved.info), 0) << text;
    ASSERT_EQ(loaded.layers.size(), 4U);
    ASSERT_EQ(std::memcmp(loaded.layers.data(), saved.layers.data(), 4 * sizeof(GeosetLayer)), 0) << text;
  }
}

TEST_F(Geosets, WritesTheKeysThatOtherReadersKnow) {
  Geoset set;
  // With metres as the map unit, a zoom of 1 is written as 1609.344 and the layer's 2 as 3218.688,
  // the metres in one and two miles. Loading does not turn them back.
  set.info.zoom = 1;
  set.info.mapUnit = ZEPH_UNIT_METRE;
  // The keys use the file name without its folder, and a flag of 7 counts as simply on.
  set.layers.push_back(
      {.file = "maps/a.tab", .hasZoomRange = 1, .zoomMaximum = 2, .hasStyles = 1, .font = {.allCaps = 7}});
  EXPECT_THAT(keysOf(set, path), Not(HasSubstr("PROJECTION")));

  set.info.projection = {.projection = ZEPH_PROJ_MERCATOR, .params = test::earthParams({-3.5})};
  const std::string text = keysOf(set, path);
  EXPECT_TRUE(text.starts_with("!GEOSET\n!VERSION 100\nbegin_metadata\n") || text.starts_with("!GEOSET\r\n"));
  for (const char* line :
       {R"("\GEOSET\PROJECTION" = "10,104,7,-3.500000000000")", R"("\GEOSET\ZOOMLEVEL" = "1609.344000")",
        R"("\GEOSET\MBR\LOWERLEFT" = "0.000000,0.000000")", R"("\TABLE\a.tab\FILE" = "maps/a.tab")",
        R"("\TABLE\a.tab\ZOOM\MAX" = "3218.688000")", R"("\TABLE\a.tab\DISPLAY\FONT\EXTSTYLE" = "2")",
        R"("\TABLE\a.tab\DISPLAY\SYMBOL\FONT\ROTATION" = "0")", R"("\TABLE\a.tab\LABEL\PARALLEL" = "FALSE")"}) {
    EXPECT_THAT(text, HasSubstr(line));
  }
  ASSERT_TRUE(CVgeoset_Load(geoset, path.c_str()));
  EXPECT_DOUBLE_EQ(info().zoom, 1609.344);
}

TEST_F(Geosets, LoadingAppendsAndSuppliesDefaults) {
  add("first.tab");
  GeosetInfo before = {.name = "Kept", .centre = {1, 2}, .zoom = 5, .mapUnit = ZEPH_UNIT_METRE};
  CVgeoset_SetInfo(geoset, &before);
  // The single number for the centre replaces x and leaves y at 2, and keys that are not given
  // keep the name and zoom. The entry without a FILE yields no layer, and "yes" does not count as
  // true. The header passes in lower case, with further words and with version 1000.
  ASSERT_TRUE(load(R"("\GEOSET\CENTER" = "7"
                      "\TABLE\nameless\ISVISIBLE" = "TRUE"
                      "\TABLE\b\FILE" = "b.tab"
                      "\TABLE\b\SELECTABLE" = "yes"
                      "\TABLE\b\DISPLAY\SYMBOL\TYPE" = "1"
                      )",
                   "!geoset of old\r\n!version 1000\r\n"));

  EXPECT_EQ(files(), "first.tab;b.tab;");
  const GeosetInfo after = info();
  EXPECT_STREQ(after.name, "Kept");
  EXPECT_EQ(std::tuple(after.centre.x, after.centre.y, after.zoom), std::tuple(7.0, 2.0, 5.0));
  EXPECT_EQ(std::tuple(after.autoLayer, after.mapUnit), std::tuple(1, 0));
  const GeosetLayer b = layers().back();
  EXPECT_EQ(std::tuple(b.visible, b.selectable, b.parallelLabels, b.maxLabels), std::tuple(1, 0, 1, -1));
  EXPECT_EQ(std::tuple(b.hasStyles, b.hasBrush, b.hasSymbol, b.symbol.showBackground), std::tuple(1, 0, 1, 1));
}

TEST_F(Geosets, AFailedLoadChangesNothing) {
  const std::string keys = R"("\GEOSET\NAME" = "New" "\TABLE\a\FILE" = "a.tab" )";
  for (const char* header : {"!GEOSET\n!VERSION 10\n", "!GEOSET\n!VERSION 200\n", "!table\n!VERSION 100\n", ""}) {
    err_Clear();
    EXPECT_FALSE(load(keys, header));
    EXPECT_TRUE(err_Holds(msg::WrongGeodataHeader)) << header;
  }
  EXPECT_FALSE(load(keys + R"("\GEOSET\PROJECTION" = "1,555" )"));
  EXPECT_TRUE(err_Holds(msg::UnknownDatum));
  // The name and layer come before the bad word, yet neither may reach the geoset: nothing is
  // taken over until the whole file has been read.
  EXPECT_FALSE(load(keys + "oops "));
  EXPECT_STREQ(info().name, "");
  EXPECT_EQ(files(), "");
}

TEST_F(Geosets, EntriesAreKnownByTheirFile) {
  for (const char* file : {"a.tab", "b.tab", "c.tab"}) add(file);
  // Without replace, an entry with the same file stays as it is, though the call succeeds; the
  // offset of 9 shows which one was kept. With replace, the new layer goes to the end.
  EXPECT_TRUE(add("A.TAB", false, 9));
  EXPECT_EQ(layers().front().labelOffset, 0);
  EXPECT_TRUE(add("A.TAB", true));
  CVgeoset_RemoveLayer(geoset, "C.tab");
  EXPECT_EQ(files(), "b.tab;A.TAB;");
}

TEST_F(Geosets, SavingKeepsForeignKeysAndEveryLayer) {
  ASSERT_TRUE(load(R"("\VIEWER\SIZE" = "3" "\GEOSET\OLD" = "1" "\TABLE\gone\ISVISIBLE" = "TRUE" )"));
  const std::string longName(250, 'n');
  // The first two share a file name apart from letter case, and the last two differ only in their
  // 251st letter. Each still needs keys of its own, or layers would merge in the file. Loading
  // then appends all four again, since it does not drop equal files as adding does.
  for (const std::string& file : {std::string("x/a.tab"), std::string("y/A.tab"), longName + '1', longName + '2'})
    add(file);
  const std::string before = files();
  ASSERT_TRUE(CVgeoset_Save(geoset, path.c_str()));
  EXPECT_THAT(test::readFile(path), testing::AllOf(HasSubstr("VIEWER"), Not(HasSubstr("OLD")), Not(HasSubstr("gone"))));

  ASSERT_TRUE(CVgeoset_Load(geoset, path.c_str()));
  EXPECT_EQ(files(), before + before);
}

TEST_F(Geosets, AFailedSaveLeavesTheOldFile) {
  ASSERT_TRUE(load(R"("\TABLE\a\FILE" = "a.tab" )"));
  const auto before = folder.snapshot();
  EXPECT_FALSE(CVgeoset_Save(geoset, (folder / "missing/map.gst").c_str()));
  EXPECT_TRUE(err_Holds(msg::GeodataNotSaved));
  {
    const test::FailingWrite fault(1);
    EXPECT_FALSE(CVgeoset_Save(geoset, path.c_str()));
  }
  // A line break in a file name cannot be saved, so this fails without any write error being
  // forced. The snapshot covers the whole folder, so no half-written file may be left beside the
  // old one either.
  add("two\nlines.tab");
  EXPECT_FALSE(CVgeoset_Save(geoset, path.c_str()));
  EXPECT_EQ(folder.snapshot(), before);
}

}  // namespace
}  // namespace zeph
