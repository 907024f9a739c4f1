// A host's whole session (open, create, edit, theme, label, draw, save, close) with each change to a file failing in
// turn, and with allocations failing at a spread of points: the session reports the failure, leaves nothing behind, and
// the table it found stays readable. Edits of a table held in memory, which no file backs, are run the same way.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "frame/memory.h"
#include "geometry/map_object.h"
#include "support/file_faults.h"
#include "support/host_map.h"
#include "support/objects.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/edits/row_edits.h"
#include "tables/registry/registry.h"

namespace zeph::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using Fields = std::vector<FieldText>;

const Names kKeptNames = {"Ash", "Birch", "Cedar"};

// The sanitizers keep allocations to themselves, so there the allocations are not counted, and do not fail.
#if defined(__SANITIZE_ADDRESS__)
#define ALLOCATIONS_COUNTED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOCATIONS_COUNTED 0
#endif
#endif
#ifndef ALLOCATIONS_COUNTED
#define ALLOCATIONS_COUNTED 1
#endif
constexpr bool kAllocationsCounted = ALLOCATIONS_COUNTED;

struct AllocationFault {
  long long failing = 0;
  long long seen = 0;
  bool armed = false;
  bool happened = false;
} allocationFault;

// Makes the n-th allocation of the process (counting from 1) fail while it lives, once, as if memory ran out for a
// moment. With n = 0 it only counts them.
class FailingAllocation {
 public:
  explicit FailingAllocation(long long n) { allocationFault = {.failing = n, .armed = true}; }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  ~FailingAllocation() { allocationFault.armed = false; }

  bool happened() const { return allocationFault.happened; }
  static long long counted() { return allocationFault.seen; }
};

// The names of a table's rows, or nothing if it cannot be opened and read. What a failed session left opens without a
// warning: an edit that could not be saved nor taken back left at most a row without an object.
std::optional<Names> namesIn(const std::string& path) {
  char alias[ZEPH_ALIAS_SIZE];
  if (!CVOpenTable(path.c_str(), alias, sizeof alias)) return std::nullopt;
  EXPECT_FALSE(CVHasErrors(nullptr)) << path << ": " << takeErrors();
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

  // What the session needs of the test's own, made before any fault is armed: in the session, only the library works.
  struct Plan {
    Plan(const HostMap& host, const TempFolder& folder)
        : map(host), kept(folder / "kept.TAB"), fresh(folder / "fresh"), saved(folder / "saved") {
      added.setKey("Dogwood");
      renamed.row = 1;
      renamed.setKey("Alder");
      for (auto& [feature, name] : features) feature.setKey(name);
      moved.row = 3;
      gone.row = 4;
      (folder / "fresh.TAB").copy(table.tablePath, sizeof table.tablePath - 1);
      std::strcpy(table.tableName, "fresh");
      labels.autoLabel = 1;
      labels.labelFont = {.face = "Arial", .size = 10};
    }

    const HostMap& map;
    std::string kept, fresh, saved;
    Feature added = map.point({1, 1});
    Feature renamed = map.point({2, 2});
    std::pair<Feature, const char*> features[4] = {{map.box({-20, -20, -5, 20}), "West"},
                                                   {map.box({5, -20, 20, 20}), "East"},
                                                   {map.point({0, 0}), "Middle"},
                                                   {map.text({0, 10}, "Note"), "Note"}};
    Feature moved = map.point({0, -10});
    Feature gone = map.blank();
    ZephGeoTableInfo table{};
    ZephLayerInfo labels{};
  };

  // The session, in a folder of its own with a copy of the kept table. False at the first step that fails.
  static bool session(Plan& plan) {
    const HostMap& map = plan.map;
    char keptAlias[ZEPH_ALIAS_SIZE] = "";
    const char* freshAlias = nullptr;
    ZephLayer old = nullptr, fresh = nullptr, theme = nullptr;
    ZephGeoTable geotable = nullptr;

    const auto work = [&] {
      if (!CVOpenTable(plan.kept.c_str(), keptAlias, sizeof keptAlias) || !CVAddLayer(map, keptAlias, &old, 0)) {
        return false;
      }
      if (!CVLayerAddObject(map, old, &plan.added) || !CVLayerModifyObject(map, old, &plan.renamed)) return false;

      if (!CVCreateTable(plan.fresh.c_str(), 20, nullptr, nullptr)) return false;
      freshAlias = "fresh";
      if (!CVAddLayer(map, "fresh", &fresh, 0)) return false;
      for (auto& [feature, name] : plan.features) {
        if (!CVLayerAddObject(map, fresh, &feature)) return false;
      }
      if (!CVLayerModifyObject(map, fresh, &plan.moved) || !CVLayerDeleteObject(map, fresh, &plan.gone)) return false;

      // A theme of the names, through a data column of the table's own.
      geotable = CVgeotable_New();
      if (!geotable) return false;
      CVgeotable_SetInfo(geotable, &plan.table);
      if (!CVAddCVDataColumn(map, 1, geotable, 1, "name", 0)) return false;
      ZephThemeRecord record = {.type = ZEPH_THEME_VALUES, .fromTable = 1};
      record.columns[0] = 1;
      if (!CVComputeThemeInfo(map, fresh, &record) || !CVCreateTheme(map, fresh, &record, &theme)) return false;
      if (!CVSetLabelInfo(map, fresh, ZEPH_LABEL_INFO_AUTOMATIC | ZEPH_LABEL_INFO_FONT, &plan.labels)) return false;

      const ZephMapView view{.rect = {-30, -30, 30, 30}};
      if (!CVSetMapView(map, &view, ZEPH_VIEW_RECT)) return false;
      CVDrawMap(map, map.context(), map.context(), 0, 0, nullptr, ZEPH_DRAW_ALL, 1);
      if (CVHasErrors(map)) return false;

      if (!CVSaveTableAs("fresh", plan.saved.c_str())) return false;
      freshAlias = "saved";
      return true;
    };
    bool succeeded = work();

    // Closing is part of the session, and may fail too; what it cannot write is lost, but nothing stays open.
    for (ZephLayer* layer : {&theme, &fresh, &old}) {
      if (*layer) CVRemoveLayer(map, *layer, nullptr, nullptr);
    }
    succeeded = !CVHasErrors(map) && succeeded;  // a function that returns nothing reports this way
    if (freshAlias) succeeded = CVCloseTable(freshAlias) && succeeded;
    if (*keptAlias) succeeded = CVCloseTable(keptAlias) && succeeded;
    CVgeotable_Free(geotable);
    return succeeded;
  }

  // Runs the session on a new map while `Fault` lives, made from `faultArgs`, and checks what it left once the map is
  // gone. True when it succeeded.
  template <class Fault, class... FaultArgs>
  bool sessionWith(FaultArgs... faultArgs) {
    const TempFolder folder;
    fs::copy(pristine.path(), folder.path(), fs::copy_options::recursive);
    bool succeeded = false;
    bool happened = false;
    std::string errors;
    {
      const HostMap map;
      Plan plan(map, folder);
      {
        const Fault fault(faultArgs...);
        succeeded = session(plan);
        happened = fault.happened();
      }
      errors = map.takeErrors() + takeErrors();
    }
    EXPECT_TRUE(happened || succeeded) << errors;
    EXPECT_EQ(errors.empty(), succeeded) << errors;
    EXPECT_THAT(tab_OpenTables(), testing::IsEmpty());

    // The kept table has its rows, with or without the session's two edits.
    const auto kept = namesIn(folder / "kept.TAB");
    EXPECT_THAT(kept, testing::Optional(testing::AnyOf(kKeptNames, Names{"Ash", "Birch", "Cedar", "Dogwood"},
                                                       Names{"Alder", "Birch", "Cedar", "Dogwood"})));
    if (succeeded) {
      EXPECT_EQ(kept, (Names{"Alder", "Birch", "Cedar", "Dogwood"}));
      EXPECT_EQ(namesIn(folder / "saved.TAB"), (Names{"West", "East", "Middle"}));
    }
    return succeeded;
  }

  const TempFolder pristine;
};

TEST_F(HostRun, EachFailingWriteIsReportedAndSpoilsNothing) {
  const std::size_t blocks = mem_BlockCount();

  // As on a full disk, and as on one that failed once.
  for (const auto extent : {FailingWrite::Extent::FromThenOn, FailingWrite::Extent::Once}) {
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE((extent == FailingWrite::Extent::Once ? "only write " : "writes from ") + std::to_string(n));
      const bool succeeded = sessionWith<FailingWrite>(n, extent);
      EXPECT_EQ(mem_BlockCount(), blocks);
      if (succeeded || HasFailure()) break;
    }
    EXPECT_GT(n, 10);
  }
}

TEST_F(HostRun, AllocationsFailingAtASpreadOfPointsAreReportedAndSpoilNothing) {
  if (!kAllocationsCounted) GTEST_SKIP() << "The sanitizers keep allocations to themselves.";
  const std::size_t blocks = mem_BlockCount();
  ASSERT_TRUE(sessionWith<FailingAllocation>(0));
  const long long allocations = FailingAllocation::counted();
  ASSERT_GT(allocations, 1000);

  // The first ones one by one, then some three hundred spread over the rest.
  constexpr long long kEach = 50, kSpread = 300;
  int failures = 0;
  for (long long n = 1; n <= allocations && !HasFailure(); n += n < kEach ? 1 : std::max(allocations / kSpread, 1LL)) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
    failures += !sessionWith<FailingAllocation>(n);
    EXPECT_EQ(mem_BlockCount(), blocks);
  }
  EXPECT_GT(failures, kEach);
}

// A drilldown table keeps its rows in memory. Each edit, run out of memory at every step in turn, either happens
// whole or leaves the rows as they were. Regions, since their points are what the objects allocate; what the test
// needs of its own is made before.
TEST(InMemoryEdits, AreWholeOrUndoneWhenMemoryRunsOut) {
  if (!kAllocationsCounted) GTEST_SKIP() << "The sanitizers keep allocations to themselves.";
  const TempFolder folder;
  const TestTable drill(folder.write("drill.tab",
                                     "!table\n!version 300\nDefinition Table\nType NATIVE\nFields 1\n"
                                     "name char (8);\nbegin_metadata\n\"\\IsDrilldown\" = \"TRUE\"\n"
                                     "end_metadata\n"));
  ASSERT_EQ(tab_AddRow(*drill, Fields{{0, "a"}}, obj_NewPoint({1, 1})), 1);
  const MapObject added = region({box(2, 2, 4, 4)}), moved = region({box(3, 3, 5, 5)});
  const Fields b = {{0, "b"}}, c = {{0, "c"}};
  std::optional<RowId> row;  // as the add numbers it
  const std::function<bool()> edits[] = {
      [&] { return (row = tab_AddRow(*drill, b, added)).has_value(); },
      [&] { return tab_ModifyRow(*drill, 1, c, moved); },
      [&] { return tab_DeleteRow(*drill, *row) != RowDeletion::Failed; },
  };
  for (const auto& edit : edits) {
    const auto before = rowTexts(*drill);
    for (long long n = 1;; ++n) {
      SCOPED_TRACE("edit " + std::to_string(&edit - edits) + ", allocation " + std::to_string(n));
      bool succeeded = false;
      bool happened = false;
      {
        const FailingAllocation fault(n);
        try {
          succeeded = edit();
        } catch (const std::bad_alloc&) {
        }
        happened = fault.happened();
      }
      ASSERT_NE(succeeded, happened);
      if (succeeded) break;
      ASSERT_EQ(rowTexts(*drill), before);
    }
    EXPECT_NE(rowTexts(*drill), before);
  }
  EXPECT_THAT(rowTexts(*drill), testing::ElementsAre("c"));
}

}  // namespace
}  // namespace zeph::test

// Every allocation of the program, the library's among them, goes through here.
#if ALLOCATIONS_COUNTED
void* operator new(std::size_t size) {
  auto& fault = zeph::test::allocationFault;
  if (fault.armed && ++fault.seen == fault.failing) {
    fault.happened = true;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
#endif
