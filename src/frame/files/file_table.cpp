/*
 * Holds the process's single FileLayer and turns handles into slots. Registering puts a slot in
 * the first free place and returns a File that owns it; releasing the File closes the file,
 * removes it from the disk if it is temporary, and frees the place. Lookups by path treat names
 * that differ in case as one file unless the disk holds both. fileLayer makes the layer on first
 * use, but findSlot does not, so a File released after file_Shutdown finds nothing and does no
 * harm.
 */
#include "frame/files/file_table.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/text/strings.h"
#include "messages/files.h"

namespace zeph {
namespace {

constexpr std::size_t kFirstHandle = 1000;
constexpr int kTemporaryNames = 10000;

// A plain pointer, so that a File in static storage may safely be released at any time during exit.
FileLayer* layer = nullptr;

FileHandle handleAt(std::size_t index) { return static_cast<FileHandle>(kFirstHandle + index); }
// A value below kFirstHandle wraps round to a huge index, which the range check in findSlot
// refuses.
std::size_t indexOf(FileHandle file) { return static_cast<std::size_t>(file) - kFirstHandle; }

// Names that differ only in case are one file, unless the disk really holds both.
bool names(FileSlot& slot, const std::string& path) {
  // The cheap comparison comes first, since the tests below may go to the disk. /d/a.txt and
  // /d/A.txt pass as one file if no /d/A.txt exists, but directories have to match exactly.
  if (!str_EqualAsciiNoCase(slot.path, path)) return false;
  return slot.currentPath() == path ||
         (!sys_FileStatus(path) && path_SplitName(slot.path).directory == path_SplitName(path).directory);
}

FileHandle findPath(const std::string& path, std::optional<FileType> type) {
  const auto& slots = fileLayer().slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] && (!type || slots[i]->type == *type) && names(*slots[i], path)) return handleAt(i);
  }
  return FileHandle::None;
}

void release(FileHandle file) {
  FileSlot* slot = findSlot(file);
  if (slot == nullptr) return;

  // Dropped before the close, so that no blocks are written to a file that is about to be removed.
  if (slot->temporary) layer->cache.drop(slot->contents);
  closeCompletely(*slot);
  if (slot->temporary) static_cast<void>(sys_RemoveFile(slot->path));
  layer->slots[indexOf(file)].reset();
}

}  // namespace

std::string FileSlot::name() const { return std::string(path_SplitName(path).name); }

const std::string& FileSlot::currentPath() {
  // The path is fixed while the file is open, and for a temporary file throughout, since that name
  // was created exactly as spelt.
  if (openLevels == 0 && !temporary) path = path_Resolve(path);
  return path;
}

FileLayer& fileLayer() {
  if (layer == nullptr) file_Startup();
  return *layer;
}

void file_Startup(std::size_t cacheBlocks) {
  // Any earlier layer is ended first, which releases the files registered in it.
  file_Shutdown();
  layer = new FileLayer{.cache = BlockCache(cacheBlocks), .temporaryDirectory = sys_TemporaryDirectory()};
}

void file_Shutdown() {
  if (layer == nullptr) return;
  // Must run while `layer` is still set, because release and closeCompletely use it. Deleting the
  // layer alone would not flush files or remove temporary ones.
  for (std::size_t i = 0; i < layer->slots.size(); ++i) release(handleAt(i));
  delete std::exchange(layer, nullptr);
}

FileSlot* findSlot(FileHandle file) {
  const std::size_t index = indexOf(file);
  return layer != nullptr && index < layer->slots.size() ? layer->slots[index].get() : nullptr;
}

FileSlot* slotOf(FileHandle file) {
  FileSlot* slot = findSlot(file);
  if (slot == nullptr) err_Push(Severity::Error, msg::InvalidFileHandle, std::to_string(static_cast<int>(file)));
  return slot;
}

File& File::operator=(File&& other) noexcept {
  // Without this test, self-assignment would release the very file it is meant to keep.
  if (this != &other) {
    reset();
    handle_ = std::exchange(other.handle_, FileHandle::None);
  }
  return *this;
}

void File::reset() { release(std::exchange(handle_, FileHandle::None)); }

// Does not look for the path in the table; callers that need it to be unique check beforehand.
File registerPath(std::string path, FileType type) {
  auto slot = std::make_unique<FileSlot>();
  slot->path = std::move(path);
  slot->type = type;
  slot->charset = cs_SystemCharset();

  auto& slots = fileLayer().slots;
  // A freed place is reused, so an old handle value can come to mean another file: with 1000 to
  // 1002 in use, releasing 1001 gives that number to the next file. Growing the vector moves only
  // the owning pointers, so FileSlot pointers stay valid.
  const auto index = static_cast<std::size_t>(std::find(slots.begin(), slots.end(), nullptr) - slots.begin());
  if (index == slots.size()) slots.emplace_back();
  slots[index] = std::move(slot);
  return File(handleAt(index));
}

File file_Register(std::string_view path, FileType type) { return registerPath(path_Locate(path, type), type); }

File file_RegisterUnique(std::string_view path, FileType type) {
  std::string located = path_Locate(path, type);
  // Only a slot of the same type counts as a clash, so one path may be registered under several
  // types.
  if (findPath(located, type) == FileHandle::None) return registerPath(std::move(located), type);
  err_Push(Severity::Error, msg::FileAlreadyRegistered, path_SplitName(located).name);
  return {};
}

File file_RegisterRelated(FileHandle file, FileType type) {
  const FileSlot* slot = slotOf(file);
  if (slot == nullptr) return {};
  return file_RegisterUnique(path_ApplyTypeExtension(slot->path, type), type);
}

FileResult createTemporary(std::string_view directory, FileAudience audience, std::string& path) {
  int& counter = fileLayer().temporaryCounter;
  FileResult result;
  for (int tried = 0; tried < kTemporaryNames; ++tried) {
    // Counts on from the last name used and wraps after 9999: a new layer begins with
    // ~MAP0001.TMP, and ~MAP0000.TMP comes last.
    counter = (counter + 1) % kTemporaryNames;
    path = path_ResolveRelative(str_Format("~MAP%04d.TMP", counter), directory);
    // A name stays with its handle even while no file has it.
    if (findPath(path, std::nullopt) != FileHandle::None) continue;
    result = sys_CreateNewFile(path, audience);
    // Only a taken name leads to another try. Success and other failures return at once, with
    // `path` holding the name concerned.
    if (result.fault != FileFault::Exists) return result;
  }
  return {FileFault::Exists, EEXIST};
}

File file_RegisterTemp(std::string_view directory) {
  // An empty directory stands for the layer's temporary one, where the file is created for its
  // owner only.
  const bool shared = directory.empty();
  const std::string place = shared ? fileLayer().temporaryDirectory : path_Resolve(directory);
  std::string path;
  const FileResult created = createTemporary(place, shared ? FileAudience::OwnerOnly : FileAudience::Usual, path);
  if (!created) {
    err_Push(Severity::Error, msg::FileWriteFailed, path, created.describe());
    return {};
  }

  File file = registerPath(std::move(path), FileType::Any);
  // From here on, releasing the handle also removes the file.
  findSlot(file)->temporary = true;
  return file;
}

FileHandle file_FindRegistered(std::string_view path, FileType type) {
  // The type only helps to locate the path; a file registered under another type is found as well.
  return findPath(path_Locate(path, type), std::nullopt);
}

std::string file_GetPath(FileHandle file) {
  const FileSlot* slot = slotOf(file);
  return slot != nullptr ? slot->path : "";
}

std::string file_GetDirectory(FileHandle file) { return std::string(path_SplitName(file_GetPath(file)).directory); }

std::string file_GetFileName(FileHandle file) { return std::string(path_SplitName(file_GetPath(file)).name); }

std::string file_GetRelativePath(FileHandle file, FileHandle base) {
  std::string path = file_GetPath(file);
  if (base == FileHandle::None) return path;
  // Both are spelt as on the disk, where directories that differ in case are different.
  const std::string directory = file_GetDirectory(base);
  // The directory ends in its separator, so /maps/img/b.png relative to a base in /maps/ becomes
  // img/b.png. A file outside that directory keeps its full path.
  return path.starts_with(directory) ? path.substr(directory.size()) : path;
}

std::string path_ResolveRelative(std::string_view path, FileHandle file) {
  return path_ResolveRelative(path, file_GetDirectory(file));
}

std::int32_t file_GetModTime(FileHandle file) {
  FileSlot* slot = slotOf(file);
  const auto status = slot != nullptr ? sys_FileStatus(slot->currentPath()) : std::nullopt;
  // 0 stands for an unregistered handle as well as for a file that is not on the disk.
  if (!status) return 0;
  const std::chrono::nanoseconds modified(status->modifiedNanoseconds);
  // The cast drops the fraction: 1999999999 ns gives 1 s.
  return static_cast<std::int32_t>(duration_cast<std::chrono::seconds>(modified).count());
}

}  // namespace zeph
