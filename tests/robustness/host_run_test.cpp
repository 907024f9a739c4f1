// A host's whole session (open, create, edit, theme, label, draw, save, close) with each change to a file failing in
// turn: the session reports the failure, leaves nothing behind, and the table it found stays readable.
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "frame/memory.h"
#include "support/file_faults.h"
#include "support/host_map.h"
#include "tables/registry/registry.h"

namespace zeph::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const Names kKeptNames = {"Ash", "Birch", "Cedar"};

// The names of a table's rows, or nothing if it cannot be opened and read.
std::optional<Names> namesIn(const std::string& path) {
  char alias[ZEPH_ALIAS_SIZE];
  if (!CVOpenTable(path.c_str(), alias, sizeof alias)) return std::nullopt;
  std::optional<Names> names;
  {
    const HostMap reader;
    ZephLayer layer = nullptr;
    if (CVAddLayer(reader, alias, &layer, 0)) {
      names.emplace();
      for (const std::int32_t row : takeIds(CVLayerSearchAll(reader, layer))) {
        names->push_back(takeText(CVLayerGetObjectKeyValue(layer, row, 0)));
      }
      CVRemoveLayer(reader, layer, nullptr, nullptr);
    }
  }
  if (!CVCloseTable(alias)) return std::nullopt;
  return names;
}

class HostRun : public testing::Test {
 protected:
  HostRun() {
    const HostMap scratch;
    ZephLayer layer = nullptr;
    if (!CVCreateTable((pristine / "kept").c_str(), 20, nullptr, nullptr) || !CVAddLayer(scratch, "kept", &layer, 0)) {
      throw std::runtime_error(takeErrors());
    }
    for (const std::string& name : kKeptNames) scratch.add(layer, scratch.point({0, 0}), name);
    CVRemoveLayer(scratch, layer, nullptr, nullptr);
    if (!CVCloseTable("kept")) throw std::runtime_error(takeErrors());
  }

  // The session, in a folder of its own with a copy of the kept table. False at the first step that fails.
  bool session(const HostMap& map) {
    fs::copy(pristine.path(), map.folder.path(), fs::copy_options::recursive);
    const std::string kept = map.folder / "kept.TAB";
    char keptAlias[ZEPH_ALIAS_SIZE] = "";
    std::string freshAlias;
    ZephLayer old = nullptr, fresh = nullptr, theme = nullptr;
    ZephGeoTable geotable = CVgeotable_New();

    const auto work = [&] {
      if (!CVOpenTable(kept.c_str(), keptAlias, sizeof keptAlias) || !CVAddLayer(map, keptAlias, &old, 0)) return false;
      Feature added = map.point({1, 1});
      added.setKey("Dogwood");
      Feature renamed = map.point({2, 2});
      renamed.row = 1;
      renamed.setKey("Alder");
      if (!CVLayerAddObject(map, old, &added) || !CVLayerModifyObject(map, old, &renamed)) return false;

      if (!CVCreateTable((map.folder / "fresh").c_str(), 20, nullptr, nullptr)) return false;
      freshAlias = "fresh";
      if (!CVAddLayer(map, "fresh", &fresh, 0)) return false;
      std::pair<Feature, const char*> features[] = {{map.box({-20, -20, -5, 20}), "West"},
                                                    {map.box({5, -20, 20, 20}), "East"},
                                                    {map.point({0, 0}), "Middle"},
                                                    {map.text({0, 10}, "Note"), "Note"}};
      for (auto& [feature, name] : features) {
        feature.setKey(name);
        if (!CVLayerAddObject(map, fresh, &feature)) return false;
      }
      Feature moved = map.point({0, -10});
      moved.row = 3;
      if (!CVLayerModifyObject(map, fresh, &moved)) return false;
      Feature gone = map.blank();
      gone.row = 4;
      if (!CVLayerDeleteObject(map, fresh, &gone)) return false;

      // A theme of the names, through a data column of the table's own.
      ZephGeoTableInfo table{};
      CVgeotable_GetInfo(geotable, &table);
      (map.folder / "fresh.TAB").copy(table.tablePath, sizeof table.tablePath - 1);
      std::strcpy(table.tableName, "fresh");
      CVgeotable_SetInfo(geotable, &table);
      if (!CVAddCVDataColumn(map, 1, geotable, 1, "name", 0)) return false;
      ZephThemeRecord record = {.type = ZEPH_THEME_VALUES, .fromTable = 1};
      record.columns[0] = 1;
      if (!CVComputeThemeInfo(map, fresh, &record) || !CVCreateTheme(map, fresh, &record, &theme)) return false;
      ZephLayerInfo labels{};
      labels.autoLabel = 1;
      labels.labelFont = {.face = "Arial", .size = 10};
      if (!CVSetLabelInfo(map, fresh, ZEPH_LABEL_INFO_AUTOMATIC | ZEPH_LABEL_INFO_FONT, &labels)) return false;

      const ZephMapView view{.rect = {-30, -30, 30, 30}};
      if (!CVSetMapView(map, &view, ZEPH_VIEW_RECT)) return false;
      map.draw();
      if (CVHasErrors(map)) return false;

      if (!CVSaveTableAs("fresh", (map.folder / "saved").c_str())) return false;
      freshAlias = "saved";
      return true;
    };
    bool succeeded = work();

    // Closing is part of the session, and may fail too; what it cannot write is lost, but nothing stays open.
    for (ZephLayer* layer : {&theme, &fresh, &old}) {
      if (*layer) CVRemoveLayer(map, *layer, nullptr, nullptr);
    }
    if (!freshAlias.empty()) succeeded = CVCloseTable(freshAlias.c_str()) && succeeded;
    if (*keptAlias) succeeded = CVCloseTable(keptAlias) && succeeded;
    CVgeotable_Free(geotable);
    return succeeded;
  }

  const TempFolder pristine;
};

TEST_F(HostRun, EachFailingWriteIsReportedAndSpoilsNothing) {
  const std::size_t blocks = mem_BlockCount();

  // As on a full disk, and as on one that failed once.
  for (const auto extent : {FailingWrite::Extent::FromThenOn, FailingWrite::Extent::Once}) {
    int failures = 0;
    for (int n = 1;; ++n) {
      const HostMap map;
      bool succeeded = false;
      bool happened = false;
      {
        const FailingWrite fault(n, extent);
        succeeded = session(map);
        happened = fault.happened();
      }
      SCOPED_TRACE((extent == FailingWrite::Extent::Once ? "only write " : "writes from ") + std::to_string(n));
      const std::string errors = map.takeErrors() + takeErrors();
      ASSERT_NE(succeeded, happened) << errors;
      EXPECT_EQ(errors.empty(), succeeded) << errors;
      EXPECT_THAT(tab_OpenTables(), testing::IsEmpty());
      EXPECT_EQ(mem_BlockCount(), blocks);

      // The kept table has its rows, with or without the session's two edits.
      const auto kept = namesIn(map.folder / "kept.TAB");
      ASSERT_TRUE(kept);
      EXPECT_THAT(*kept, testing::AnyOf(kKeptNames, Names{"Ash", "Birch", "Cedar", "Dogwood"},
                                        Names{"Alder", "Birch", "Cedar", "Dogwood"}));
      if (succeeded) {
        EXPECT_EQ(kept, (Names{"Alder", "Birch", "Cedar", "Dogwood"}));
        EXPECT_EQ(namesIn(map.folder / "saved.TAB"), (Names{"West", "East", "Middle"}));
        break;
      }
      ++failures;
    }
    EXPECT_GT(failures, 10);
  }
}

}  // namespace
}  // namespace zeph::test
