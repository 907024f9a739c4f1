// Reading, writing and moving about in an open file.

#include <algorithm>
#include <cerrno>

#include "frame/files/file_table.h"

namespace zeph {
namespace {

// Takes no more than lies between the position and the end, and a position past the end yields 0
// bytes, not a negative count. With size 100 and position 90, a request for 20 bytes copies 10,
// sets atEnd and leaves the position at 100.
std::size_t readFrom(FileSlot& slot, MutableByteSpan bytes) {
  if (slot.openLevels == 0) return 0;

  const std::int64_t end = std::min(slot.contents.size, kMaxFileSize);
  const std::int64_t count = std::clamp<std::int64_t>(end - slot.position, 0, std::ssize(bytes));
  // Reading exactly up to the end does not set atEnd; that takes a further read that comes up
  // short.
  if (count < std::ssize(bytes)) slot.atEnd = true;
  bytes = bytes.first(static_cast<std::size_t>(count));
  if (!fileLayer().cache.read(slot.contents, slot.position, bytes)) {
    slot.readFailed = true;
    return 0;
  }
  slot.position += count;
  return bytes.size();
}

// The same, where the bytes may stay in the cache.
ByteSpan readInPlace(FileSlot& slot, MutableByteSpan buffer) {
  const std::int64_t end = std::min(slot.contents.size, kMaxFileSize);
  if (slot.openLevels > 0 && end - slot.position >= std::ssize(buffer)) {
    // The result may point into the cache and leave the buffer untouched, so callers must use the
    // returned span. Without a view the bytes are copied by readFrom.
    if (const std::uint8_t* cached = fileLayer().cache.view(slot.contents, slot.position, buffer.size())) {
      slot.position += std::ssize(buffer);
      return {cached, buffer.size()};
    }
  }
  // A short read gives an empty span, although the position has moved past the bytes that were
  // read.
  return readFrom(slot, buffer) == buffer.size() ? buffer : ByteSpan();
}

// Whether the file may be changed so that it reaches to `end`.
FileResult checkWritable(const FileSlot& slot, std::int64_t end) {
  if (slot.openLevels == 0 || slot.mode == FileMode::Read) return {FileFault::Denied, EBADF};
  if (end < 0 || end > kMaxFileSize) return {FileFault::NoSpace, EFBIG};
  return {};
}

// A FileResult is true on success, so the first failure replaces the initial success and later
// results cannot overwrite it.
bool recordWrite(FileSlot& slot, const FileResult& result) {
  if (slot.writeFailure) slot.writeFailure = result;
  return static_cast<bool>(result);
}

bool writeTo(FileSlot& slot, ByteSpan bytes) {
  const std::int64_t end = slot.position + std::ssize(bytes);
  FileResult result = checkWritable(slot, end);
  if (result) result = fileLayer().cache.write(slot.contents, slot.position, bytes);
  // The position moves only when the whole write was accepted.
  if (result) slot.position = end;
  return recordWrite(slot, result);
}

bool moveTo(FileSlot& slot, std::int64_t origin, std::int64_t offset) {
  // Compares by subtraction, so that a huge offset cannot overflow the sum. From origin 100,
  // offset -100 leads to 0 and -101 is refused. Positions past the end of the file are allowed, up
  // to kMaxFileSize.
  if (offset < -origin || offset > kMaxFileSize - origin) return false;
  slot.position = origin + offset;
  slot.atEnd = false;
  return true;
}

}  // namespace

std::int64_t file_GetSize(FileHandle file) {
  const FileSlot* slot = slotOf(file);
  return slot != nullptr ? slot->contents.size : -1;
}

std::int64_t file_Tell(FileHandle file) {
  const FileSlot* slot = slotOf(file);
  return slot != nullptr ? slot->position : -1;
}

std::int64_t file_Seek(FileHandle file, std::int64_t offset, SeekFrom origin) {
  FileSlot* slot = slotOf(file);
  if (slot == nullptr) return -1;

  std::int64_t start = 0;
  if (origin == SeekFrom::Current) start = slot->position;
  if (origin == SeekFrom::End) start = slot->contents.size;
  return moveTo(*slot, start, offset) ? slot->position : -1;
}

std::size_t file_Read(FileHandle file, MutableByteSpan bytes) {
  FileSlot* slot = slotOf(file);
  return slot != nullptr ? readFrom(*slot, bytes) : 0;
}

bool file_Write(FileHandle file, ByteSpan bytes) {
  FileSlot* slot = slotOf(file);
  return slot != nullptr && writeTo(*slot, bytes);
}

// Succeeds only if the buffer was filled. The position moves even when the read comes up short.
bool file_ReadAt(FileHandle file, std::int64_t position, MutableByteSpan bytes) {
  FileSlot* slot = slotOf(file);
  return slot != nullptr && moveTo(*slot, 0, position) && readFrom(*slot, bytes) == bytes.size();
}

ByteSpan file_ReadInPlaceAt(FileHandle file, std::int64_t position, MutableByteSpan buffer) {
  FileSlot* slot = slotOf(file);
  if (slot == nullptr || !moveTo(*slot, 0, position)) return {};
  return readInPlace(*slot, buffer);
}

bool file_WriteAt(FileHandle file, std::int64_t position, ByteSpan bytes) {
  FileSlot* slot = slotOf(file);
  if (slot == nullptr) return false;
  // The refused position is negative or above kMaxFileSize, so checkWritable is sure to return a
  // failure, which recordWrite then keeps for file_HasError.
  if (!moveTo(*slot, 0, position)) return recordWrite(*slot, checkWritable(*slot, position));
  return writeTo(*slot, bytes);
}

bool file_SetSize(FileHandle file, std::int64_t size) {
  FileSlot* slot = slotOf(file);
  if (slot == nullptr) return false;
  FileResult result = checkWritable(*slot, size);
  if (result) result = fileLayer().cache.resize(slot->contents, size);
  return recordWrite(*slot, result);
}

// Pushes a message on failure, where file_Write only returns and records it.
bool file_Flush(FileHandle file) {
  FileSlot* slot = slotOf(file);
  if (slot == nullptr) return false;
  const FileResult result = fileLayer().cache.flush(slot->contents);
  if (!result) reportWriteFailure(*slot, result);
  return static_cast<bool>(result);
}

bool file_AtEof(FileHandle file) {
  const FileSlot* slot = slotOf(file);
  return slot == nullptr || slot->atEnd;
}

// The read and write marks last until the file is next opened from closed; a nested open does not
// clear them.
bool file_HasError(FileHandle file) {
  const FileSlot* slot = slotOf(file);
  return slot == nullptr || slot->readFailed || !slot->writeFailure;
}

std::optional<Bytes> file_ReadAll(FileHandle file) {
  const OpenFile open(file, FileMode::Read);
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (!open || file_GetSize(file) > kMaxFileSize) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(file_GetSize(file)));
  // The position is shared by all levels of the handle, so a caller that already had the file open
  // finds it at the end afterwards.
  if (!file_ReadAt(file, 0, bytes)) return std::nullopt;
  return bytes;
}

}  // namespace zeph
