/*
 * Wraps the POSIX file calls, reporting failures as a FileResult that pairs a general fault with
 * the errno value, or as an empty optional. Paths pass isLocal() before they reach the system.
 * SystemFile::open() gets a descriptor, has claim() check and lock it, and only then takes it
 * over; reads and writes give their own positions, so no file offset is shared between calls.
 * Writing, resizing, renaming and removing first ask the fault hook.
 */
#include "platform/system/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

namespace zeph {
namespace {

constexpr mode_t kOwnerReadWrite = 0600;
constexpr mode_t kAllReadWrite = 0666;
constexpr mode_t kWriteBits = 0222;
constexpr mode_t kPermissionBits = 0777;

std::function<bool(FileChange)> faultHook;

bool isFailedByHook(FileChange change) { return faultHook && faultHook(change); }

// A lock held elsewhere arrives as EWOULDBLOCK and so counts as Denied; a path that runs through a
// plain file gives ENOTDIR and counts as NotFound.
FileFault faultOf(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR: return FileFault::NotFound;
    case EEXIST: return FileFault::Exists;
    case EMFILE:
    case ENFILE: return FileFault::TooManyOpen;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EWOULDBLOCK: return FileFault::Denied;
    case ENOSPC:
    case EDQUOT: return FileFault::NoSpace;
    default: return FileFault::Other;
  }
}

FileResult failure(int code) { return {faultOf(code), code}; }
// Reads errno, so it must get the return value before another call can change it.
FileResult resultOf(int returned) { return returned < 0 ? failure(errno) : FileResult{}; }

// Repeats a call that a signal broke off before it did anything.
template <typename Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// An embedded NUL would cut the path short in c_str() and name another file.
bool isLocal(const std::string& path) {
  return path.starts_with('/') && !path.starts_with("//") && path.find('\0') == std::string::npos;
}

FileStatus statusOf(const struct stat& info) {
  using std::chrono::nanoseconds;
  // One second below the limit leaves room for the nanoseconds: the maximum is 9223372036.85 s, so
  // the last whole second taken is 9223372035. Times before 1970 are raised to second 0.
  constexpr auto kLastSecond = duration_cast<std::chrono::seconds>(nanoseconds::max()).count() - 1;
  const std::chrono::seconds seconds(std::clamp<std::int64_t>(info.st_mtim.tv_sec, 0, kLastSecond));
  return {.identity = {info.st_dev, info.st_ino},
          .size = info.st_size,
          .modifiedNanoseconds = nanoseconds(seconds).count() + info.st_mtim.tv_nsec,
          .isDirectory = S_ISDIR(info.st_mode),
          .isReadOnly = (info.st_mode & kWriteBits) == 0};
}

// The checks and the lock that turn a bare descriptor into a file open in the mode.
FileResult claim(int descriptor, FileMode mode) {
  struct stat info {};
  if (::fstat(descriptor, &info) < 0) return failure(errno);
  // The open itself accepts directories for reading, and devices and pipes, so the type is checked
  // on the descriptor.
  if (!S_ISREG(info.st_mode)) return failure(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  // A privileged process can open a read-only file for writing, so the mode bits are checked here
  // as well.
  if (mode != FileMode::Read && statusOf(info).isReadOnly) return failure(EACCES);

  // A file system without locks is used without them.
  const int lock = (mode == FileMode::Read ? LOCK_SH : LOCK_EX) | LOCK_NB;
  // LOCK_NB makes a conflict fail at once instead of waiting. The lock belongs to this one opening
  // of the file, so a second SystemFile in the same process conflicts like any other, and closing
  // the descriptor releases it.
  if (::flock(descriptor, lock) < 0 && errno == EWOULDBLOCK) return failure(errno);
  return {};
}

// Takes over a buffer from malloc and frees it even if building the string throws; null gives the
// fallback.
std::string adoptText(char* text, const std::string& fallback) {
  const std::unique_ptr<char, decltype(&std::free)> owner(text, &std::free);
  return text != nullptr ? std::string(text) : fallback;
}

}  // namespace

std::string FileResult::describe() const { return std::generic_category().message(systemCode); }

SystemFile::SystemFile(SystemFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
  // The file held before passes to the other object and is closed when that one is closed or
  // destroyed.
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

// A failure to close is lost here; a caller who needs to know of it calls close() first.
SystemFile::~SystemFile() { static_cast<void>(close()); }

FileResult SystemFile::open(const std::string& path, FileMode mode) {
  if (!isLocal(path)) return failure(ENOENT);

  // O_NONBLOCK keeps a named pipe from holding up the open; it means nothing for a regular file.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (mode == FileMode::Read ? O_RDONLY : O_RDWR);
  // O_TRUNC here would empty the file before claim() had its lock.
  if (mode == FileMode::Create) flags |= O_CREAT;

  // Until everything has succeeded the new descriptor lives in a local object, so a failure closes
  // it and leaves the file already open as it was. That file keeps its lock meanwhile: going from
  // Read to ReadWrite on the same path is Denied unless close() comes first.
  SystemFile opened;
  opened.descriptor_ = uninterrupted([&] { return ::open(path.c_str(), flags, kAllReadWrite); });
  if (!opened.isOpen()) return failure(errno);

  FileResult result = claim(opened.descriptor_, mode);
  if (result && mode == FileMode::Create) result = resultOf(::ftruncate(opened.descriptor_, 0));
  if (result) *this = std::move(opened);
  return result;
}

FileResult SystemFile::close() {
  if (!isOpen()) return {};
  // The member is cleared before the call, so the descriptor is never closed twice. The call is
  // not repeated after EINTR, since Linux has released the number by then and another thread may
  // own it.
  return resultOf(::close(std::exchange(descriptor_, -1)));
}

std::optional<std::size_t> SystemFile::readAt(std::int64_t position, MutableByteSpan bytes) const {
  MutableByteSpan rest = bytes;
  // pread may return less than asked, so only a count of 0 means the end: 10 bytes wanted at
  // position 95 of a 100-byte file give 5, then 0, and the result is 5. An error discards what was
  // read before it.
  while (!rest.empty()) {
    const ssize_t count = uninterrupted([&] { return ::pread(descriptor_, rest.data(), rest.size(), position); });
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    rest = rest.subspan(static_cast<std::size_t>(count));
    position += count;
  }
  return bytes.size() - rest.size();
}

FileResult SystemFile::writeAt(std::int64_t position, ByteSpan bytes) const {
  // Asked once per call, even for an empty span, and not for each pwrite.
  if (isFailedByHook(FileChange::Write)) return failure(ENOSPC);
  while (!bytes.empty()) {
    const ssize_t count = uninterrupted([&] { return ::pwrite(descriptor_, bytes.data(), bytes.size(), position); });
    // A count of 0 is taken as a full disk, as the loop would otherwise never end. Bytes written
    // before a failure stay in the file.
    if (count <= 0) return failure(count < 0 ? errno : ENOSPC);
    bytes = bytes.subspan(static_cast<std::size_t>(count));
    position += count;
  }
  return {};
}

FileResult SystemFile::resize(std::int64_t size) const {
  if (isFailedByHook(FileChange::Resize)) return failure(ENOSPC);
  return resultOf(uninterrupted([&] { return ::ftruncate(descriptor_, size); }));
}

FileResult SystemFile::sync() const {
  const bool failed = ::fdatasync(descriptor_) < 0 && errno != EINVAL;  // EINVAL: not supported
  return failed ? failure(errno) : FileResult{};
}

std::optional<FileStatus> SystemFile::status() const {
  struct stat info {};
  if (::fstat(descriptor_, &info) < 0) return std::nullopt;
  return statusOf(info);
}

std::optional<FileStatus> sys_FileStatus(const std::string& path) {
  struct stat info {};
  if (!isLocal(path) || ::stat(path.c_str(), &info) < 0) return std::nullopt;
  return statusOf(info);
}

bool sys_IsFreshlyModified(const FileStatus& status) {
  constexpr std::chrono::milliseconds kStampResolution(20);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The distance counts both ways: a stamp 5 ms old or 5 ms ahead is fresh, one 30 ms away is not.
  return abs(now - std::chrono::nanoseconds(status.modifiedNanoseconds)) < kStampResolution;
}

FileResult sys_CreateNewFile(const std::string& path, FileAudience audience) {
  if (!isLocal(path)) return failure(ENOENT);
  const mode_t permissions = audience == FileAudience::OwnerOnly ? kOwnerReadWrite : kAllReadWrite;
  // O_EXCL makes the check and the creation one step, so of two processes only one succeeds. The
  // process's umask may take permissions away.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
  return descriptor < 0 ? failure(errno) : resultOf(::close(descriptor));
}

FileResult sys_CopyPermissions(const std::string& from, const std::string& to) {
  if (!isLocal(from) || !isLocal(to)) return failure(ENOENT);
  struct stat info {};
  if (::stat(from.c_str(), &info) < 0) return failure(errno);
  // The set-user-ID, set-group-ID and sticky bits are not carried over.
  return resultOf(::chmod(to.c_str(), info.st_mode & kPermissionBits));
}

FileResult sys_RenameFile(const std::string& from, const std::string& to) {
  if (!isLocal(from) || !isLocal(to)) return failure(ENOENT);
  if (isFailedByHook(FileChange::Rename)) return failure(ENOSPC);
  // Works within one file system only; across two it fails with EXDEV, which is reported as Other.
  return resultOf(std::rename(from.c_str(), to.c_str()));
}

FileResult sys_RemoveFile(const std::string& path) {
  if (!isLocal(path)) return failure(ENOENT);
  if (isFailedByHook(FileChange::Remove)) return failure(ENOSPC);
  return resultOf(::unlink(path.c_str()));
}

std::string sys_FollowLinks(const std::string& path) {
  return isLocal(path) ? adoptText(::realpath(path.c_str(), nullptr), path) : path;
}

std::vector<std::string> sys_ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  if (!isLocal(path)) return names;
  const auto closeListing = [](DIR* listing) { ::closedir(listing); };
  const std::unique_ptr<DIR, decltype(closeListing)> listing(::opendir(path.c_str()), closeListing);
  if (!listing) return names;

  while (const dirent* entry = ::readdir(listing.get())) {
    // The entry's name may be overwritten by the next readdir, so it is copied into the list.
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string sys_WorkingDirectory() { return adoptText(::getcwd(nullptr, 0), "/"); }

std::string sys_TemporaryDirectory() {
  const char* chosen = std::getenv("TMPDIR");
  // sys_FileStatus() refuses relative paths, so a TMPDIR such as "tmp" gives "/tmp".
  const auto status = chosen != nullptr ? sys_FileStatus(chosen) : std::nullopt;
  return status && status->isDirectory ? chosen : "/tmp";
}

void sys_SetFileFaultHook(std::function<bool(FileChange)> hook) { faultHook = std::move(hook); }

}  // namespace zeph
