#include "display/export_file/map_export.h"

#include "csys/spaces.h"
#include "display/drawing/layer_painter.h"
#include "display/export_file/layer_block.h"
#include "display/map/layer_members.h"
#include "display/map/view.h"
#include "frame/cancel.h"
#include "frame/error_store.h"
#include "frame/files/file_operations.h"
#include "frame/files/path.h"
#include "frame/values/convert.h"
#include "geometry/convert.h"
#include "messages/labels.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr std::uint16_t kVersion = 1;
constexpr std::uint8_t kEndOfFile[] = {0};

// Millionths of a degree, to the east and to the north.
constexpr double kUnitsPerDegree = 1e6;

CSysConverter converterToFile(const CoordSys& system) {
  CSysParamBlock params = csys_DefaultParams();
  params.lonLatAxisCode = ZEPH_AXES_RIGHT_UP;
  return xform_BuildConverter(system,
                              csys_InitWithScale(ZEPH_PROJ_LONLAT, params, {kUnitsPerDegree, kUnitsPerDegree}, {0, 0}));
}

// What goes wrong after the first failure follows from it.
bool failFirst(Message message, std::string_view argument) {
  if (err_GetCount() == 0) err_Push(Severity::Error, message, argument);
  return false;
}

// A file that is there stays until the export is complete, which it can be when a new file can be put beside it. A
// file that is not there is made and removed again, so that a name the file system refuses fails now and not after
// the drawing. A name that is taken all the same, by a dangling link for one, is a name that it accepts.
bool canReplace(const std::string& path) {
  if (const auto existing = sys_FileStatus(path)) {
    if (existing->isDirectory || existing->isReadOnly) return false;
    const File file = file_Register(path, FileType::MapExport);
    return file && FileReplacement(file);
  }
  const FileResult created = sys_CreateNewFile(path, FileAudience::Usual);
  if (created) static_cast<void>(sys_RemoveFile(path));  // What is left, the export replaces.
  return created || created.fault == FileFault::Exists;
}

ExportHeader headerOf(const MapView& view, const ExportRequest& request) {
  ExportHeader header = {.version = request.version, .option1 = request.option1, .option2 = request.option2};
  header.zoom = map_RoundZoom(view.zoom, view.distanceFormat);
  header.zoomUnit = view.distanceFormat.units;
  if (view.layers.empty()) return header;

  const RectD window = xform_NativeRectToSys(view.rect, view.display);
  header.view = rect_RectDTo32(
      xform_ConvertRect(rect_NormalizeD(window), converterToFile(view.display), Direction::FirstToSecond));
  return header;
}

Rect32 boundsOf(const Layer& layer) {
  const MapStore* store = layer_GetMapStore(layer);
  const auto bounds = store ? mapf_GetBounds(*store) : std::nullopt;
  return bounds ? xform_Sys1ToSys2RectInt(*bounds, converterToFile(mapf_GetCoordSys(*store))) : Rect32{};
}

std::optional<std::string> nameOf(TableRecord& table, RowId row) {
  if (table.columns.empty()) return "";
  const auto value = cur_GotoRow(table, row) ? tab_EvalColumn(table.columns.front()) : std::nullopt;
  return value ? std::optional(val_ToText(*value)) : std::nullopt;
}

// How the walk over the layers goes on after one of them.
enum class Walk : std::uint8_t { On, Failed, Cancelled };

Walk failedFirst(Message message, std::string_view argument) {
  failFirst(message, argument);
  return Walk::Failed;
}

Walk gatherTable(LayerBlock& block, const Layer& layer, const Rect16& rect) {
  TableRecord& table = *layer.table;
  const TableLock lock(table);
  if (!lock) return failedFirst(msg::ExportTableNotOpened, table.name);

  ObjectCursor cursor;
  if (!cur_BeginObjectSearch(cursor, table, xform_DeviceRect16ToSysInt(rect, layer.converter), &layer.converter)) {
    return Walk::On;
  }
  const CSysConverter converter = converterToFile(layer_GetCoordSys(layer));
  for (MapObject object; cur_NextObject(cursor, WithCoords::Yes, object);) {
    if (map_PollCancel()) return Walk::Cancelled;
    if (!qtf_IsExportedKind(object)) continue;
    const auto name = nameOf(table, cursor.row);
    if (!name) return failedFirst(msg::ExportNameNotRead, table.name);
    xform_ConvertObject(object, converter);
    block.add(object, *name);
  }
  return cur_Failed(cursor) ? failedFirst(msg::ExportObjectFailed, table.name) : Walk::On;
}

Walk gatherLayer(LayerBlock& block, Layer& layer, const Rect16& rect) {
  if (has(layer.flags, LayerFlags::NotDrawn) || !LayerPainter(layer).isShown() || layer.table->closed) return Walk::On;
  if (map_PollCancel()) return Walk::Cancelled;
  if (!layer_IsSeamless(layer)) return gatherTable(block, layer, rect);

  for (const TableRef& member : layer_BuildMembers(layer, rect)) {
    if (!member) continue;
    const MemberScope scope(layer, *member);
    if (layer_IsRaster(layer)) continue;
    if (const Walk walk = gatherTable(block, layer, rect); walk != Walk::On) return walk;
  }
  return Walk::On;
}

// The file in the making, beside the host's. What the file layer would say of a failure names that file, which the
// host never sees, so each failure is told with the host's path instead.
class ExportOutput {
 public:
  explicit ExportOutput(const ExportRequest& request) : shownPath_(request.path) {
    const DiscardErrors quiet;
    file_ = file_Register(request.file, FileType::MapExport);
    if (file_) out_.emplace(file_);
  }

  explicit operator bool() const { return out_ && *out_; }

  void write(ByteSpan bytes, Message failure) {
    bool written = false;
    {
      const DiscardErrors quiet;
      written = file_Write(out_->handle(), bytes);
    }
    if (!written) failFirst(failure, shownPath_);
  }

  // Puts the file in the place of the host's, which stays as it was when this fails.
  void commit() {
    bool committed = false;
    {
      const DiscardErrors quiet;
      committed = out_->commit();
    }
    if (!committed) failFirst(msg::ExportNotCompleted, shownPath_);
  }

 private:
  std::string shownPath_;
  File file_;
  std::optional<FileReplacement> out_;
};

bool qtf_IsExportedLayer(const Layer& layer) {
  const DrawKind kind = layer_GetKind(layer);
  return kind == DrawKind::OwnStyles || kind == DrawKind::LayerStyles;
}

}  // namespace

bool qtf_InitExport(MapInstance& map, ExportRequest request) {
  map.view.armedExport = nullptr;
  // In full, since the host may change its working directory before it draws.
  std::string file = path_Locate(request.path, FileType::MapExport);
  if (request.path.empty() || !canReplace(file)) return fail(msg::ExportPathNotWritable, request.path);
  if (request.version != kVersion) return fail(msg::ExportVersionUnknown, std::to_string(request.version));
  request.file = std::move(file);
  map.view.armedExport = std::make_unique<ExportRequest>(std::move(request));
  return true;
}

bool qtf_IsArmed(const MapInstance& map) { return map.view.armedExport != nullptr; }

void qtf_WriteExport(MapInstance& map, std::span<Layer* const> layers, const Rect16& rect) {
  if (map_PollCancel()) return;  // Nothing has begun, and the next drawing writes the file.
  const std::unique_ptr<const ExportRequest> request = std::move(map.view.armedExport);
  ExportOutput out(*request);
  if (!out) return void(failFirst(msg::ExportFileNotOpened, request->path));
  out.write(qtf_EncodeHeader(headerOf(map.view, *request)), msg::ExportHeaderNotWritten);

  std::uint16_t number = 0;
  Walk walk = Walk::On;
  for (Layer* layer : layers) {
    if (walk != Walk::On || !qtf_IsExportedLayer(*layer)) continue;
    LayerBlock block(*layer, ++number, boundsOf(*layer));
    walk = gatherLayer(block, *layer, rect);
    // A cancelled export is no export: the file that the host had stays whole, and the one begun beside it goes.
    if (walk == Walk::Cancelled) return void(failFirst(msg::ExportCancelled, request->path));
    out.write(block.layerRecord(), msg::ExportLayerNotWritten);
    out.write(block.styleRecords(), msg::ExportStylesNotWritten);
    out.write(block.objectRecords(), msg::ExportObjectsNotWritten);
    out.write(block.nameRecords(), msg::ExportNamesNotWritten);
  }

  out.write(kEndOfFile, msg::ExportNotCompleted);
  out.commit();
}

}  // namespace zeph
