/*
 * Reads and writes layer and label settings through the exported calls, where a mask says which
 * fields of one shared structure take part. The tests fill that structure with known bytes, read
 * into it, write it back, and look at the fields, the view's flags, the pixels or the placed
 * labels. Fields outside the mask must stay as they were, and a refused call must change nothing
 * in the layer. The last tests label a layer from columns bound to the map, including those of a
 * join.
 */
#include <cstring>

#include "display/labels/label_fixture.h"
#include "language/expressions/binding.h"
#include "language/expressions/compiler.h"
#include "messages/labels.h"
#include "tables/columns/table_column.h"
#include "tables/definition/statements.h"
#include "tables/registry/registry.h"

namespace zeph::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kAll = 0xFFFFFFFF;
constexpr std::uint32_t kLabelZoom = ZEPH_LABEL_INFO_ZOOM_MINIMUM | ZEPH_LABEL_INFO_ZOOM_MAXIMUM;

class LayerInfo : public LabelFixture {
 protected:
  // Two points, a line and a region, so that the counts, the bounds and the labels differ by kind.
  // Nothing is drawn yet.
  void SetUp() override {
    layer = &addLayer({{{"Ayr", 1}, pointAt(-15, 5)},
                       {{"Wick", 2}, pointAt(-15, -5)},
                       {{"Road", 3}, obj_NewLine(degrees(-5, -5), degrees(0, 5))},
                       {{"Fife", 4}, region({degreeBox(5, -8, 18, 8)})}});
  }

  // Setting and getting share the field info, so values from an earlier read are still there for
  // the next write.
  void set(std::uint32_t mask) { ASSERT_TRUE(CVSetLayerInfo(map, layer->handle, mask, &info)); }
  void get(std::uint32_t mask) { ASSERT_TRUE(CVGetLayerInfo(map, layer->handle, mask, &info)); }

  Layer* layer = nullptr;
  ZephLayerInfo info{};
};

TEST_F(LayerInfo, SettingWhatWasReadChangesNoPixel) {
  map.draw();
  // Pixel (270, 40) is 7 degrees east and 6 north, inside the region Fife. Its label becomes
  // custom and has to survive the writing back as well.
  ASSERT_TRUE(CVLabelAtPoint(map, 270, 40, nullptr));
  for (const bool styledAndByZoom : {false, true}) {
    if (styledAndByZoom) layer->displayMode = DisplayMode::LayerStyles;
    // Cloned, so that the later drawings cannot change the picture they are compared with.
    const Bitmap before = map.draw().clone();
    ASSERT_EQ(placed().size(), 4U);

    std::vector<std::uint32_t> masks = {kAll};
    // After the full mask each bit is tried alone, because a fault in one part could be covered up
    // by another part written along with it.
    for (int bit = 0; bit < 32; ++bit) masks.push_back(1U << bit);
    for (const std::uint32_t mask : masks) {
      if (styledAndByZoom) layer->labels->visibility = LabelVisibility::InZoomRange;
      // The column cannot be read, and setting a range turns it on. The visibility is in two fields.
      const std::uint32_t labelMask = mask & ~(ZEPH_LABEL_INFO_COLUMN | (styledAndByZoom ? 0 : kLabelZoom));
      // These parts are read for each mask, since writing one half of the visibility needs a true
      // value in the other.
      const std::uint32_t visibility = ZEPH_LABEL_INFO_SHOWN | ZEPH_LABEL_INFO_BY_ZOOM | kLabelZoom;
      // Any field that is written back without having been read holds 5A bytes, and is likely to
      // show up as changed pixels.
      std::memset(&info, 0x5A, sizeof info);
      ASSERT_TRUE(CVGetLayerInfoEx(map, layer->handle, mask, 0xFF, &info));
      ASSERT_TRUE(CVGetLabelInfo(map, layer->handle, labelMask | visibility, &info));
      ASSERT_TRUE(CVSetLayerInfoEx(map, layer->handle, mask, 0xFF, &info));
      ASSERT_TRUE(CVSetLabelInfo(map, layer->handle, labelMask, &info));
      EXPECT_EQ(countDifferences(before, map.draw()), 0) << std::hex << mask;
    }
  }
}

TEST_F(LayerInfo, OnlyThePartsAskedForAreWritten) {
  std::memset(&info, 0x5A, sizeof info);
  const ZephLayerInfo given = info;
  layer->zoomUnit = DistanceUnit::Twip;
  get(ZEPH_LAYER_INFO_ZOOM_UNIT);
  ASSERT_TRUE(CVGetLabelInfo(map, layer->handle, kLabelZoom, &info));
  // A zoom unit of twips gives nothing to report, and neither does the label zoom while labels are
  // not limited to a range. Both calls succeed and leave the filling alone.
  EXPECT_EQ(std::memcmp(static_cast<const void*>(&info), &given, sizeof info), 0);

  ASSERT_TRUE(CVGetLayerInfoEx(map, layer->handle, kAll, 0xFF, &info));
  EXPECT_STREQ(info.name, "places");
  EXPECT_EQ(info.path, folder / "places.TAB");
  // Only the flags that the call knows are rewritten: the last byte goes from 5A to 40 before the
  // selectable flag is added, and the other three keep the filling.
  EXPECT_EQ(info.flags, 0x5A5A5A40U | ZEPH_LAYER_FLAG_SELECTABLE);
  EXPECT_EQ(info.dominantClass, ZEPH_MOSTLY_POINTS);
  EXPECT_THAT((std::array{info.regionCount, info.lineCount, info.pointCount, info.otherCount}),
              ElementsAre(1, 1, 2, 0));
  // The west edge comes from the two points at -15 degrees, the other three from the region.
  EXPECT_EQ(info.bounds, (Rect32{-15'000'000, -8'000'000, 18'000'000, 8'000'000}));
}

TEST_F(LayerInfo, ALayerWithoutATableHasNoBoundsAndNoLabels) {
  ZephLayer own = nullptr;
  ASSERT_TRUE(CVAddUserDrawLayer(map, nullptr, &own));
  // Values other than zero show whether the calls below really clear these fields.
  info.lineCount = info.noOverlap = 9;
  EXPECT_FALSE(
      CVGetLayerInfoEx(map, own, ZEPH_LAYER_INFO_KIND | ZEPH_LAYER_INFO_POINT_COUNT, ZEPH_LAYER_EXTRA_BOUNDS, &info));
  EXPECT_EQ(info.kind, ZEPH_LAYER_USER_DRAW);
  // The call fails for want of a table, but the kind has been filled in. The line count is cleared
  // too, although the point count was the one asked for.
  EXPECT_EQ(info.lineCount, 0U);
  EXPECT_TRUE(CVGetLabelInfo(map, own, kAll, &info));
  EXPECT_EQ(info.noOverlap, 0U);
  // Reading the labels of such a layer succeeds and gives zeros, while setting them is refused.
  EXPECT_FALSE(CVSetLabelInfo(map, own, ZEPH_LABEL_INFO_AUTOMATIC, &info));
  EXPECT_FALSE(CVGetLayerInfo(map, nullptr, 0, &info));
}

TEST_F(LayerInfo, TheSecondMaskNamesItsPartsByBitsOneAndTwo) {
  layer->setFlags(LayerFlags::LabelsAfterLayer, true);
  const Rect32 bounds{-15'000'000, -8'000'000, 18'000'000, 8'000'000};
  struct Case {
    std::uint8_t extra;
    Rect32 bounds;
    std::uint32_t flags;
  };
  // The bits count from 0: the value 2 asks for the bounds, 4 for the flag about labels, and 1 for
  // neither.
  for (const Case& c : {Case{0x1, {}, 0}, Case{0x2, bounds, 0}, Case{0x4, {}, ZEPH_LAYER_FLAG_LABELS_AFTER}}) {
    info = {};
    ASSERT_TRUE(CVGetLayerInfoEx(map, layer->handle, 0, c.extra, &info));
    EXPECT_EQ(std::tuple(info.bounds, info.flags), std::tuple(c.bounds, c.flags)) << int{c.extra};
  }

  info.flags = 0;
  ASSERT_TRUE(CVSetLayerInfoEx(map, layer->handle, 0, 0x1, &info));
  // The cleared flag has no effect with the value 1, which does not name that part. With 4 it is
  // taken over.
  EXPECT_TRUE(has(layer->flags, LayerFlags::LabelsAfterLayer));
  ASSERT_TRUE(CVSetLayerInfoEx(map, layer->handle, 0, 0x4, &info));
  EXPECT_FALSE(has(layer->flags, LayerFlags::LabelsAfterLayer));
}

TEST_F(LayerInfo, ThemesFollowTheZoomRangeAndANewUnitKeepsItsDistances) {
  const Layer& theme = addTheme(*layer, ThemeType::Ranges);
  info.flags = ZEPH_LAYER_FLAG_ZOOM_LAYERING;
  info.zoomMinimum = 10;
  info.zoomMaximum = 20;
  set(ZEPH_LAYER_INFO_ZOOM_LAYERING | ZEPH_LAYER_INFO_ZOOM_MINIMUM | ZEPH_LAYER_INFO_ZOOM_MAXIMUM);
  info.zoomUnit = ZEPH_UNIT_KILOMETRE;
  set(ZEPH_LAYER_INFO_ZOOM_UNIT);

  ASSERT_TRUE(CVGetLayerInfo(map, theme.handle, kAll, &info));
  EXPECT_STREQ(info.name, "places(1)");
  EXPECT_TRUE(info.flags & ZEPH_LAYER_FLAG_ZOOM_LAYERING);
  // The range was set on the base layer and is read from the theme. 10 miles are 16.09 kilometres
  // and 20 are 32.19, so the numbers change with the unit and the distances do not.
  EXPECT_NEAR(info.zoomMinimum, 16.09, 0.01);
  EXPECT_NEAR(info.zoomMaximum, 32.19, 0.01);
}

TEST_F(LayerInfo, ChangesOfModeMarkTheView) {
  struct Step {
    std::uint8_t mode, result;
    bool redraw, newlyShown;
  };
  // Each step starts from the mode the last one left. Mode 7 is unknown and leaves 1 in place, and
  // repeating 0 marks nothing. Going from 0 back to 1 marks the layer as pending instead of asking
  // for a whole redraw.
  for (const Step step : {Step{1, 1, false, false},
                          {7, 1, false, false},
                          {2, 2, true, false},
                          {0, 0, true, false},
                          {0, 0, false, false},
                          {1, 1, false, true}}) {
    MapView& view = map.instance().view;
    // Both marks are cleared first, so that what is found afterwards comes from this step.
    view.needsRedraw = false;
    view.pendingLayer = 0;
    info.displayMode = step.mode;
    set(ZEPH_LAYER_INFO_DISPLAY_MODE);
    get(ZEPH_LAYER_INFO_DISPLAY_MODE);
    EXPECT_EQ(std::tuple(info.displayMode, view.needsRedraw, view.pendingLayer == 1),
              std::tuple(step.result, step.redraw, step.newlyShown));
  }
}

TEST_F(LayerInfo, LabelsComeFromABoundColumnAndRefusalsAreReported) {
  BoundColumn column;
  column.id = 8;
  // Columns count from 0 here, so 1 is the code column.
  column.expr = expr_DupColumnExpr(*layer->table, 1);
  bind_AddColumn(map.instance().boundColumns, column);
  BoundColumn wordy;
  wordy.id = 10;
  // Gives a text of 29 characters for Ayr, longer than the 20 of the name column, to show that the
  // label is not cut to that width.
  wordy.expr = *expr_CompileText(R"(name & " is number " & code & " of the places")");
  ASSERT_TRUE(expr_BindColumns({&layer->table->id, 1}, wordy.expr));
  bind_AddColumn(map.instance().boundColumns, wordy);
  map.draw();

  info.labelColumn = 9;
  EXPECT_FALSE(CVSetLabelInfo(map, layer->handle, ZEPH_LABEL_INFO_COLUMN | ZEPH_LABEL_INFO_SHOWN, &info));
  // No column is bound as 9, so the call is refused as a whole. The shown field is zero and was in
  // the mask too, yet the labels are still there.
  EXPECT_THAT(drawn(), ElementsAre("Ayr", "Wick", "Fife", "Road"));
  info.labelColumn = 8;
  EXPECT_TRUE(CVSetLabelInfo(map, layer->handle, ZEPH_LABEL_INFO_COLUMN, &info));
  // The same places in the same order, now with their codes: points, then the region, then the
  // line.
  EXPECT_THAT(drawn(), ElementsAre("1", "2", "4", "3"));
  info.labelColumn = 10;
  EXPECT_TRUE(CVSetLabelInfo(map, layer->handle, ZEPH_LABEL_INFO_COLUMN, &info));
  EXPECT_THAT(drawn(), testing::Contains("Ayr is number 1 of the places"));

  info.labelOffset = 51;
  EXPECT_FALSE(CVSetLabelInfo(map, layer->handle, ZEPH_LABEL_INFO_OFFSET, &info));
  EXPECT_TRUE(err_Holds(msg::LabelOffsetTooLarge));
  // An offset of 51 is refused, and the earlier 2 is still in force.
  EXPECT_EQ(layer->labels->offset, 2);

  EXPECT_TRUE(CVSetLabelInfo(map, layer->handle, ZEPH_LABEL_INFO_SHOWN, &info));
  // With the shown part alone in the mask, the zero field now does hide the labels.
  EXPECT_THAT(drawn(), IsEmpty());
}

using JoinLabels = LabelFixture;

// Labelled by each column of a join of three tables, two of which have a column "A", a layer shows that column.
TEST_F(JoinLabels, ShowTheColumnThatLabelsThem) {
  tables.emplace_back(folder / "d", std::vector<ColumnDef>{{"NAME", ValueKind::Text, 4}, {"A", ValueKind::Integer}},
                      std::vector<Row>{{{"x", 1}}, {{"y", 2}}}, std::nullopt);
  tables.emplace_back(folder / "m", std::vector<ColumnDef>{{"NAME", ValueKind::Text, 4}},
                      std::vector<Row>{{{"x"}, pointAt(-15, 5)}, {{"y"}, pointAt(5, 5)}});
  // The rows stand in the opposite order to those of the other tables, so a join by position
  // instead of by key would give wrong numbers.
  tables.emplace_back(folder / "e", std::vector<ColumnDef>{{"KEY", ValueKind::Text, 4}, {"A", ValueKind::Integer}},
                      std::vector<Row>{{{"y", 20}}, {{"x", 10}}}, std::nullopt);
  ASSERT_TRUE(
      cmd_RunStatementText("Create View v As Select d.NAME, e.A - d.A, e.A, d.A, e.KEY From d, m, e "
                           "Where d.NAME = m.NAME And m.NAME = e.KEY"))
      << err_GetText();
  const Layer& layer = map.add(*tab_FindByName("v"));
  map.show({-20, -10, 20, 10});
  ZephLayerInfo info{.autoLabel = 1};
  ASSERT_TRUE(CVSetLabelInfo(map, layer.handle, ZEPH_LABEL_INFO_AUTOMATIC, &info));

  ZephGeoTable geotable = CVgeotable_New();
  CVgeotable_SetTableName(geotable, "v");
  // One entry for each column of the view. The second is e.A - d.A: 10 - 1 gives 9 for x, and 20 -
  // 2 gives 18 for y.
  const Texts expected[] = {{"x", "y"}, {"9", "18"}, {"10", "20"}, {"1", "2"}, {"x", "y"}};
  for (std::int16_t field = 1; field <= 5; ++field) {
    // Columns 3 and 4 are both called A, so the field number has to tell them apart: 10 and 20
    // come from e, 1 and 2 from d.
    ASSERT_TRUE(CVAddCVDataColumn(map, field, geotable, field, "", 0)) << err_GetText();
    info.labelColumn = static_cast<std::uint32_t>(field);
    ASSERT_TRUE(CVSetLabelInfo(map, layer.handle, ZEPH_LABEL_INFO_COLUMN, &info)) << field;
    EXPECT_THAT(drawn(), testing::UnorderedElementsAreArray(expected[field - 1])) << field;
  }
  // Freed after the loop, because each round binds its column through the same geotable.
  CVgeotable_Free(geotable);
  EXPECT_FALSE(CVHasErrors(map)) << err_GetText();
}

}  // namespace
}  // namespace zeph::test
