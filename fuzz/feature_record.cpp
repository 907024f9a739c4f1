// A host's feature: the bytes of the record, then its coordinate block. Whatever is accepted must be safe to measure
// and draw, and must come back as a record that is accepted in its turn.
#include <cstring>

#include "frame/memory.h"
#include "support/fuzz.h"
#include "support/host_map.h"

namespace zeph {
namespace {

struct SmallMap : test::HostMap {
  SmallMap() : HostMap(60, 40) {
    newLayer("view");
    show({-1, -1, 1, 1});
  }
};

}  // namespace

void fuzz(ByteSpan input) {
  if (input.size() < sizeof(ZephFeature)) return;
  static const SmallMap map;
  CVClearErrors(map);

  test::Feature feature;
  std::memcpy(static_cast<ZephFeature*>(&feature), input.data(), sizeof(ZephFeature));
  feature.block = mem_NewCopy(input.subspan(sizeof(ZephFeature)));
  feature.keyValue = nullptr;

  double area = 0;
  if (!CVGetObjArea(map, &feature, ZEPH_UNIT_SQUARE_METRE, &area)) {
    fuzzRequire(CVHasErrors(map), "a refusal has a reason");
    return;
  }
  CVDrawObject(map, nullptr, map.context(), map.context(), &feature);

  const MemBlock given(feature.block);
  CVFinishStandaloneFeature(map, &feature);
  fuzzRequire(feature.block != given.handle(), "an accepted feature can be finished");
  fuzzRequire(CVGetObjArea(map, &feature, ZEPH_UNIT_SQUARE_METRE, &area), "a filled record is valid");
}

}  // namespace zeph
