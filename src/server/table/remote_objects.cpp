#include "server/table/remote_objects.h"

#include <list>

#include "csys/spaces.h"
#include "messages/server.h"
#include "server/query/rewrite.h"
#include "tables/memory/mem_table.h"

namespace zeph {
namespace {

// Search cursors that are not in use, the one that has rested longest first. They move between lists by splicing, which
// cannot fail.
using CursorPool = std::list<RemoteCursor>;

class RemoteWalk final : public ObjectWalk {
 public:
  // `cursor` holds one, which at the end goes back to `pool` if that is given and still there.
  RemoteWalk(std::shared_ptr<RemoteDataState> state, CursorPool cursor, const std::optional<Rect32>& area = {},
             std::weak_ptr<CursorPool> pool = {})
      : state_(std::move(state)), cursor_(std::move(cursor)), area_(area), pool_(std::move(pool)) {}

  ~RemoteWalk() override {
    rtab_ClearPositions(*state_);
    const auto pool = pool_.lock();
    if (!pool) return;
    srv_CloseStatement(*cursor_.front().statement);
    cursor_.front().row = 0;
    pool->splice(pool->end(), cursor_);
  }

  // The server's answer may be wider than the question, and have rows without geometry.
  WalkStep next(WithCoords /*coords*/, MapObject& object) override {
    for (;;) {
      const WalkStep step = rtab_FetchNext(*state_, cursor_.front(), &object);
      if (step != WalkStep::Object) return step;
      if (object.kind() != ObjType::None && (!area_ || rect_Overlap32(object.mbr, *area_))) return step;
    }
  }

 private:
  std::shared_ptr<RemoteDataState> state_;
  CursorPool cursor_;
  std::optional<Rect32> area_;
  std::weak_ptr<CursorPool> pool_;
};

class RemoteObjects final : public ObjectStorage, public CachedRowSource {
 public:
  RemoteObjects(std::shared_ptr<RemoteDataState> state, ColumnSpan columns)
      : state_(std::move(state)), columns_(columns) {}

  std::unique_ptr<ObjectWalk> beginWalk(const std::optional<Rect32>& area, WalkOrder /*order*/) override {
    if (area) return beginSpatialSearch(*area);
    CursorPool cursor;
    if (!cursor.emplace_back(RemoteCursor{state_->table, rtab_ExecuteQuery(*state_->table)}).statement) return nullptr;
    return std::make_unique<RemoteWalk>(state_, std::move(cursor));
  }

  bool fetch(std::int32_t rowId, WithCoords /*coords*/, MapObject& object) override {
    rtab_LoadServerCoordSys(*state_->table);
    return rtab_FetchByKey(*state_, rowId, {}, &object) && object.kind() != ObjType::None;
  }

  CachedRowSource* cachedRows() override { return state_->cacheOn ? this : nullptr; }
  bool lockRows() override { return true; }
  void unlockRows() override {}

  bool copyRow(std::int32_t rowId, const MapObject& object, MemTable& cache) override {
    return rtab_FetchByKey(*state_, rowId, columns_, nullptr) &&
           mtab_AppendRowWithObject(cache, rowId, columns_, object);
  }

 private:
  std::unique_ptr<ObjectWalk> beginSpatialSearch(const Rect32& area) {
    CursorPool taken;
    if (pool_->empty()) {
      const std::string condition =
          std::string(res_GetString(msg::SqlObject)).append(" ").append(res_GetString(msg::SqlWithin)).append(" ?");
      taken.push_back(rtab_PrepareRestricted(*state_, condition));
    } else {
      taken.splice(taken.end(), *pool_, pool_->begin());
    }
    RemoteCursor& cursor = taken.front();
    if (!cursor.statement) return nullptr;

    // Some dialects compare strictly, and would miss what lies on the edge.
    const MapObject window = obj_NewFramed(ObjType::Rectangle, rect_Inflate32(area, 1, 1));
    rtab_LoadServerCoordSys(*cursor.table);
    if (!rtab_ExecuteWithGeometry(*cursor.table, *cursor.statement, window)) return nullptr;
    return std::make_unique<RemoteWalk>(state_, std::move(taken), area, pool_);
  }

  std::shared_ptr<RemoteDataState> state_;
  ColumnSpan columns_;
  std::shared_ptr<CursorPool> pool_ = std::make_shared<CursorPool>();
};

// The numbers are not known. These say which classes occur, and which of them prevails.
ObjectCounts presenceMarks(SpatialSubType subType) {
  switch (subType) {
    case SpatialSubType::Points: return {.points = 1};
    case SpatialSubType::Lines: return {.lines = 1};
    case SpatialSubType::Regions: return {.regions = 1};
    default: return {.points = 1, .lines = 1, .regions = 2};
  }
}

}  // namespace

std::unique_ptr<ObjectStorage> rtab_InitMapStore(std::shared_ptr<RemoteDataState> state, ColumnSpan columns,
                                                 MapStoreHeader& header) {
  if (!state->table->hasGeometry()) return nullptr;
  const MapCatalogRow& row = *state->table->catalogRow();
  const Rect32 bounds = rect_Normalize32(xform_ProjectedRectToSysInt(rect_NormalizeD(row.bounds), row.coordSys));
  header = {.bounds = bounds, .extent = bounds, .counts = presenceMarks(row.subType), .coordSys = row.coordSys};
  return std::make_unique<RemoteObjects>(std::move(state), columns);
}

}  // namespace zeph
