// A map file with its .ID file: read, edited and read again. The input is the .ID entries of 32 rows, then the map
// file.
#include "support/fuzz.h"
#include "support/map_stores.h"

namespace zeph {
namespace {

constexpr std::int32_t kRows = 32;

void readAll(MapStore& store, WalkOrder order) {
  ObjectIterator iterator;
  MapObject object;
  fuzzRequire(mapf_IterBegin(iterator, store, order), "a walk begins");
  // Many records may share one large run of points, which is slow but no fault.
  for (int count = 0; count < 200 && mapf_IterNext(iterator, store, WithCoords::Yes, object); ++count) {
    fuzzRequire(obj_IsValidCoordBlock(object.coords), "sections fill the points");
  }
  for (std::int32_t row = 1; row <= kRows; ++row) {
    if (mapf_FetchObject(store, row, WithCoords::Yes, object)) {
      fuzzRequire(object.user == static_cast<std::uint32_t>(row), "a row gives its own object");
    }
  }
}

}  // namespace

void fuzz(ByteSpan input) {
  ByteReader in(input);
  const ByteSpan id = in.bytes(4 * std::size_t{kRows});
  test::StoreOnDisk table;
  if (!table.openBytes(asText(in.bytes(in.remaining())), asText(id))) return;
  MapStore& store = table.store;
  (void)mapf_GetObjectBounds(store);

  const MapStoreAccess access(store, FileMode::ReadWrite);
  if (!access) return;
  const std::optional<std::uint32_t> reachable = mapf_GetIdObjectCount(store);
  fuzzRequire(reachable && *reachable <= static_cast<std::uint32_t>(mapf_GetIdRowCount(store).value_or(0)),
              "the entries that lead somewhere are some of those of the file");
  readAll(store, WalkOrder::Bands);

  // Replacing every object by itself fills blocks, and so splits them.
  MapObject object;
  for (std::int32_t row = 1; row <= kRows; ++row) {
    if (!mapf_FetchObject(store, row, WithCoords::Yes, object)) object = obj_NewLine({row, 0}, {row * 5000, 9});
    (void)mapf_ModifyObject(store, object, row);
  }
  (void)mapf_DeleteObject(store, 1);
  readAll(store, WalkOrder::Stored);
}

}  // namespace zeph
