// A map file with its .ID file, as the storage of a map store.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tables/map_file/rtree_edit.h"
#include "tables/map_store/map_store.h"

namespace zeph {

class FileStorage final : public ObjectStorage {
 public:
  // Both leave the files closed. The header must outlive the storage; opening fills it in.
  static std::unique_ptr<FileStorage> create(MapStoreHeader& header, const MapStoreSetup& setup);
  static std::unique_ptr<FileStorage> open(MapStoreHeader& header, const MapStoreSetup& setup);

  bool beginAccess(FileMode mode, bool& reloaded) override;
  bool endAccess(bool& reloaded) override;

  std::unique_ptr<ObjectWalk> beginWalk(const std::optional<Rect32>& area, WalkOrder order) override;
  bool fetch(std::int32_t rowId, WithCoords coords, MapObject& object) override;
  bool rowHasObject(std::int32_t rowId) override;

  std::optional<StoredEdit> add(const MapObject& object, std::int32_t rowId, ListPosition position) override;
  std::optional<StoredEdit> replace(const MapObject& object, std::int32_t rowId, ListPosition position) override;
  std::optional<StoredEdit> remove(std::int32_t rowId) override;

  // Writes what is pending, or deletes the files of a temporary store.
  [[nodiscard]] bool close();
  [[nodiscard]] bool deleteFiles();
  [[nodiscard]] bool copyFiles(std::string_view path);

  std::vector<FileHandle> files() const { return {file_.blocks.handle(), file_.ids.handle()}; }
  std::int32_t idRowCount() const { return mapf_IdRowCount(file_); }
  std::optional<std::uint32_t> idObjectCount() const { return mapf_IdObjectCount(file_); }
  // The first row past `row` whose entry leads to a live record of that row; 0 when there is none.
  std::int32_t firstRecordedRowAfter(std::int32_t row);
  Rect32 sampleBounds() const { return rtree_SampleBounds(file_); }

 private:
  FileStorage(MapStoreHeader& header, const MapStoreSetup& setup, File map, File id);
  static std::unique_ptr<FileStorage> registerFiles(MapStoreHeader& header, const MapStoreSetup& setup);

  [[nodiscard]] bool load();
  [[nodiscard]] bool coverAllRows();
  [[nodiscard]] bool save();
  [[nodiscard]] bool savePending();  // in an access or outside one
  std::optional<StoredEdit> edit(bool removeOld, const MapObject* object, std::int32_t rowId);

  MapStoreHeader& header_;
  std::function<std::int32_t()> rowCount_;
  bool temporary_;
  MapFile file_;
  RTreeEditCursor cursor_;
  int accessLevels_ = 0;
  int undoneLevels_ = 0;  // the outermost so many have lost their edits, which their ends must report
  bool loaded_ = false;   // what is in memory is that of the files
};

}  // namespace zeph
