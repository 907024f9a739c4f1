// Labelling many points in one window, where nearly every label has to be turned down.
#include <random>

#include "display/labels/label_manager.h"
#include "harness.h"
#include "support/maps.h"
#include "support/tables.h"
#include "support/temp_folder.h"

namespace zeph::bench {
namespace {

double timeLabelling(int count) {
  std::mt19937 random(1);
  std::uniform_int_distribution<std::int32_t> coordinate(-20'000'000, 20'000'000);
  std::vector<test::Row> rows;
  rows.reserve(count);
  for (int i = 0; i < count; ++i) {
    rows.push_back({{"Place " + std::to_string(i)}, obj_NewPoint({coordinate(random), coordinate(random)})});
  }
  const test::TempFolder folder;
  const test::TestTable places(folder / "places", {{"name", ValueKind::Text, 20}}, rows);

  const test::TestMap map(2000, 2000);
  const ZephLayer layer = map.add(*places).handle;
  ZephLayerInfo info{};
  info.autoLabel = info.noDuplicates = 1;

  // Setting the labels has them all built anew.
  const double time =
      measure([&] { map.draw(); },
              [&] { CVSetLabelInfo(map, layer, ZEPH_LABEL_INFO_AUTOMATIC | ZEPH_LABEL_INFO_NO_DUPLICATES, &info); });
  require(map.instance().view.labels->current().size() > 1000, "the window is full of labels");
  return time;
}

const Case growth("labels-growth", [] { report(timeLabelling(100'000), timeLabelling(10'000)); });

}  // namespace
}  // namespace zeph::bench
