// What a host cannot set up by itself: other kinds of objects and tables, layer flags, and a model to compare with.
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "display/map/map_instance.h"
#include "display/map/map_list.h"
#include "display/selection/picking.h"
#include "support/host_map.h"
#include "support/tables.h"
#include "tables/registry/registry.h"
#include "tables/search/index_search.h"

namespace zeph::test {
namespace {

constexpr std::int32_t kDegree = 1'000'000;

// x and y are the low corner in whole degrees: square(kind, 5, 0, 5) covers 5 to 10 and 0 to 5.
// The seamless test reads this grey where nothing is marked.
MapObject square(ObjType kind, int x, int y, int size) {
  MapObject object = obj_NewFramed(kind, {x * kDegree, y * kDegree, (x + size) * kDegree, (y + size) * kDegree});
  object.brush = {.pattern = kBrushSolid, .foreColour = 0xC0C0C0};
  return object;
}

class SelectionModel : public testing::Test {
 protected:
  ZephLayer open(const std::string& name, const std::vector<Row>& rows) {
    const ZephLayer layer =
        map.openLayer(writeTable(map.folder / name, {{"name", ValueKind::Text, 20}, {"size", ValueKind::Float}}, rows));
    map.show({-20, -15, 20, 15});
    return layer;
  }

  // Goes by way of a window pixel, as a click would, so the place is rounded to a pixel before the
  // search.
  std::optional<PickHit> pick(ZephPointD at) { return map_PickAtPoint(instance, rect_Point16To32(map.toWindow(at))); }

  HostMap map;
  MapInstance& instance = *map_Find(map);
};

// Makes each random edit both through the host's calls and in a std::map, then puts the same
// questions to both: three rectangle searches, a selection, a pick and a lookup by name.
TEST_F(SelectionModel, RandomEditsAgreeWithBruteForce) {
  struct Box {
    RectD rect;
    std::string name;
  };
  // Keeps rows in ascending order, so the search results are checked for their order too.
  std::map<RowId, Box> model;
  const ZephLayer layer = open("boxes", {});
  TableRecord& table = *layer_Find(layer)->table;
  ASSERT_TRUE(idx_SearchStart(table, table.columns[0]));

  // Boxes have their edges on whole degrees and probes do not, so rounding decides nothing.
  std::mt19937 random(5);
  // Leaves out high itself: between(1, 5) gives 1 to 4.
  const auto between = [&](int low, int high) {
    return static_cast<double>(low + static_cast<int>(random() % (high - low)));
  };
  const auto randomRect = [&](int size, double shift) {
    // Boxes start at 13, 8 at most and measure at most 4, so they end by 17, 12, inside the view
    // that open() sets. Braces evaluate from left to right, which fixes the order of the random
    // draws.
    const PointD corner{between(-20, 14) + shift, between(-15, 9) + shift};
    return RectD{corner.x, corner.y, corner.x + between(1, size), corner.y + between(1, size)};
  };
  const auto rowsWhere = [&](const auto& holds) {
    RowIds rows;
    for (const auto& [row, box] : model) {
      if (holds(box)) rows.push_back(row);
    }
    return rows;
  };

  for (int step = 0; step < 600; ++step) {
    // With just 30 names, boxes come to share them and the lookup meets duplicates.
    const Box box{randomRect(5, 0), "n" + std::to_string(random() % 30)};
    Feature feature = map.box(box.rect);
    feature.setKey(box.name);
    // 0 and 1 add, 2 modifies and 3 deletes. An empty model must add, as there is no row to choose
    // and the modulo below would divide by zero.
    const int action = model.empty() ? 0 : static_cast<int>(random() % 4);
    if (action < 2) {
      model[CVLayerAddObject(map, layer, &feature)] = box;
    } else {
      feature.row = std::next(model.begin(), static_cast<int>(random() % model.size()))->first;
      ASSERT_TRUE(action == 2 ? CVLayerModifyObject(map, layer, &feature) : CVLayerDeleteObject(map, layer, &feature));
      model[feature.row] = box;
      if (action == 3) model.erase(feature.row);
    }

    const RectD probe = randomRect(12, 0.3);
    const auto search = [&](std::int16_t type) {
      return takeIds(CVLayerSearchWithinRect(map, layer, probe.x1, probe.y1, probe.x2, probe.y2, type));
    };
    // Centres lie on whole or half degrees and probe edges 0.3 past a whole one, so no centre
    // falls on an edge.
    const RowIds centred = rowsWhere([&](const Box& b) { return rect_PointInD(rect_CenterD(b.rect), probe); });
    ASSERT_EQ(search(ZEPH_SEARCH_CENTRE_WITHIN), centred);
    ASSERT_EQ(search(ZEPH_SEARCH_INTERSECTS), rowsWhere([&](const Box& b) { return rect_OverlapD(b.rect, probe); }));
    // The union equals the probe just when the box adds nothing to it, so when it lies inside.
    ASSERT_EQ(search(ZEPH_SEARCH_WITHIN), rowsWhere([&](const Box& b) { return rect_UnionD(b.rect, probe) == probe; }));

    const Point16 from = map.toWindow({probe.x1, probe.y1});
    const Point16 to = map.toWindow({probe.x2, probe.y2});
    CVSelectWithinRect(map, from.x, from.y, to.x, to.y, 0, ZEPH_SELECT_NEW);
    ASSERT_EQ(idsOf(CVGetLayerSelectionList(map, layer)), centred);

    const RowIds under = rowsWhere([&](const Box& b) { return rect_PointInD({probe.x1, probe.y1}, b.rect); });
    const auto hit = pick({probe.x1, probe.y1});
    ASSERT_EQ(hit.has_value(), !under.empty());
    if (hit) {
      // Boxes may overlap and the model keeps no drawing order, so whichever box under the point
      // is found will do.
      ASSERT_THAT(under, testing::Contains(hit->object.user));
    }

    auto lookup = idx_SearchStart(table, table.columns[0]);
    KeyValue key = key_InitForSearch(*lookup);
    key_SetFromColumn(key, Value::ofText(box.name));
    RowIds named;
    for (auto row = idx_SearchNext(*lookup, SearchStep::Find, &key); row;
         row = idx_SearchNext(*lookup, SearchStep::NextEqual, &key)) {
      named.push_back(*row);
    }
    // Rows with equal names may come in any order. After a delete the name may be in no row, and
    // then both lists are empty.
    ASSERT_THAT(named, testing::UnorderedElementsAreArray(rowsWhere([&](const Box& b) { return b.name == box.name; })));
  }
}

TEST_F(SelectionModel, StoredKindsAndValuesReachTheHostInItsOwnForms) {
  MapObject text = square(ObjType::Text, -10, -10, 5);
  // More than the host's form holds: 300 characters are cut to 256, and 455 tenths of a degree to
  // 45 degrees.
  text.text() = {.string = std::string(300, 'x'), .frame = text.mbr, .frameHeight = kDegree, .angle = 455};
  const ZephLayer layer = open(
      "kinds", {{{"", 0.1}, square(ObjType::Ellipse, 0, 0, 10)}, {{"", 2.5}, obj_NewLine({0, 0}, {5, 5})}, {{}, text}});
  CVSetConversionResolution(map, 12);
  const Feature ellipse = map.get(layer, 1);
  EXPECT_EQ(std::tuple(ellipse.type, ellipse.row), std::tuple(ZEPH_FEATURE_REGION, 1));
  EXPECT_THAT(ellipse.sections().at(0), testing::SizeIs(testing::AllOf(testing::Gt(12), testing::Lt(15))));
  EXPECT_EQ(map.get(layer, 2).type, ZEPH_FEATURE_POLYLINE);
  const ZephTextShape cut = map.get(layer, 3).shape.text;
  EXPECT_EQ(std::tuple(cut.length, cut.angle), std::tuple(256, 45));
  // 0.1 has no exact binary form, so the text spells out the nearest double in full. 2.5 is exact
  // and stays short.
  EXPECT_EQ(takeText(CVLayerGetObjectKeyValue(layer, 1, 1)),
            "0.1000000000000000055511151231257827021181583404541015625");
  EXPECT_EQ(takeText(CVLayerGetObjectKeyValue(layer, 2, 1)), "2.5");

  // The ellipse has its centre at 5, 5 and a radius of 5. The first point is 4 away; the second is
  // about 5.7 away, outside although within the bounding rectangle.
  EXPECT_TRUE(pick({5, 9}));
  EXPECT_FALSE(pick({9, 9}));
}

TEST_F(SelectionModel, LayerSettingsDecideWhatIsPickedAndMarked) {
  const ZephLayer handle = open("dots", {{{}, obj_NewPoint({0, 0})}});
  Layer& layer = *layer_Find(handle);
  const Pixels plain = map.draw();
  CVAddToSelection(map, handle, 1);
  EXPECT_TRUE(map.pixels() != plain);

  layer.flags = LayerFlags::Editable;
  // Without Selectable the point can still be picked, but its row, though not taken out of the
  // selection, shows no mark.
  EXPECT_TRUE(pick({0, 0}));
  EXPECT_TRUE(map.draw() == plain);

  // A layer that the host draws gets its marks then.
  layer.flags = LayerFlags::NotDrawn;
  EXPECT_FALSE(pick({0, 0}));
  EXPECT_THAT(map.draw(), testing::Each(0xFFFFFF));
  CVDrawLayer(map, handle, map.context(), map.context(), 0, 0, nullptr, 0);
  EXPECT_TRUE(map.pixels() != plain);

  layer.flags = LayerFlags::Selectable;
  // 0.9 degrees beside the point is a miss with the object's own symbol and a hit once the layer's
  // style makes it 36 in size, so picking must use the symbol as drawn.
  EXPECT_FALSE(pick({0.9, 0}));
  layer.displayMode = DisplayMode::LayerStyles;
  layer.styles.symbol.size = 36;
  EXPECT_TRUE(pick({0.9, 0}));
  layer.displayMode = DisplayMode::Hidden;
  EXPECT_FALSE(pick({0, 0}));
  EXPECT_THAT(map.draw(), testing::Each(0xFFFFFF));
}

TEST_F(SelectionModel, BoundRowsCountWithTheirFeatures) {
  const ZephLayer layer = open("towns", {{{"a"}}, {{"b"}}});
  // Entry n holds the feature row for source row n. Source rows 0 and 3 lead to row 2, hence the
  // count of 2, while source row 4 lies past the end and must count as not selected.
  bind_AddColumn(instance.boundColumns, {.id = 7, .rowMap = {2, 0, 1, 2}});
  const ZephSelectionTarget target{CVgeotable_New(), 7};
  CVgeotable_SetTableName(target.geotable, "towns");
  CVAddToSelection(map, layer, 2);

  EXPECT_EQ(CVGetSelectionCount(map, &target), 2);
  for (const int sourceRow : {0, 1, 2, 3, 4}) {
    const ZephFeatureRef feature{.sourceRow = sourceRow, .row = 2};
    EXPECT_EQ(CVRecordIsSelected(map, &target, &feature), sourceRow % 3 == 0) << sourceRow;
  }
  CVgeotable_Free(target.geotable);
}

TEST_F(SelectionModel, MembersOfASeamlessTableArePickedAndMarkedInTheirOwnSystems) {
  writeTable(map.folder / "west", {{"name", ValueKind::Text, 5}}, {{{}, square(ObjType::Rectangle, -10, 0, 5)}});
  // In this system x grows to the west, so the square lies from 5 to 10 degrees east.
  writeTable(map.folder / "east", {{"name", ValueKind::Text, 5}}, {{{}, square(ObjType::Rectangle, -10, 0, 5)}},
             csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT));
  writeTable(
      map.folder / "all", {{"table", ValueKind::Text, 20}},
      {{{"west.tab"}, square(ObjType::Rectangle, -10, 0, 5)}, {{"east.tab"}, square(ObjType::Rectangle, 5, 0, 5)}});
  // The metadata makes the table seamless, so it must be in the file before the layer is opened.
  const ZephLayer layer = map.openLayer(map.folder.write(
      "all.TAB", map.folder.read("all.TAB") + "begin_metadata\n\"\\IsSeamless\" = \"TRUE\"\nend_metadata\n"));
  map.show({-20, -15, 20, 15});
  EXPECT_FALSE(pick({7, 2}));

  CVSetSelectionLayer(map, layer, 1);
  const ZephSelectionTools tools{.brush = {.pattern = ZEPH_BRUSH_SOLID, .foreColour = 0xFF00FF}};
  CVSetSelectionDrawTools(map, &tools);
  const Point16 at = map.toWindow({7, 2});
  ASSERT_TRUE(CVSelectAtPoint(map, at.x, at.y, 0, ZEPH_SELECT_NEW));

  // The member stays open, and selected, while it is out of view.
  map.show({-20, -5, -10, 5});
  map.draw();
  map.show({-20, -15, 20, 15});
  map.draw();
  // The mark is mixed in by not-xor, which keeps a bit under a 1 and inverts it under a 0: 0xC0
  // stays 0xC0 under 0xFF and becomes 0x3F under 0x00.
  EXPECT_EQ(map.pixelAt({7, 2}), 0xC03FC0);
  EXPECT_EQ(map.pixelAt({-7, 2}), 0xC0C0C0);

  // Covers the west square but not the east one, so a new selection has to move the mark from one
  // member to the other.
  ASSERT_TRUE(CVSelectWithinRect(map, 0, 0, 200, 300, 0, ZEPH_SELECT_NEW));
  EXPECT_EQ(map.pixelAt({7, 2}), 0xC0C0C0);
  EXPECT_EQ(map.pixelAt({-7, 2}), 0xC03FC0);
  CVRemoveLayer(map, layer, nullptr, nullptr);
  EXPECT_THAT(instance.selection.tables(), testing::IsEmpty());
}

}  // namespace
}  // namespace zeph::test
