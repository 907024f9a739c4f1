/*
 * Holds edits as 512-byte pages in memory and writes them to the disk in a commit that can be
 * rolled back. A read takes each page from the staged pages, else from the repair pages, else from
 * the disk. A write stages whole pages and logs what they held in undo_, so that undoChanges() can
 * return to the last keepChanges(). commit() takes all files through its steps together; when one
 * step fails, the pages read beforehand go back to the disk, and the edits stay staged.
 */
#include "tables/map_file/staged_file.h"

#include <algorithm>

#include "frame/files/file.h"

namespace zeph {

bool StagedFile::close() {
  const bool closed = file_Close(file_);
  // Recorded after an unfinished repair, so that changedByOthers() can tell the state we left from
  // one that somebody else wrote.
  if (needsRepair_) unrepairedStatus_ = sys_FileStatus(file_GetPath(file_));
  return closed;
}

bool StagedFile::changedByOthers() const {
  // The file layer counts our own lost writes as a change too.
  return file_ChangedOnDisk(file_) && !(needsRepair_ && unrepairedStatus_ == sys_FileStatus(file_GetPath(file_)));
}

void StagedFile::reset() {
  // The clamp comes before the cast: a negative size counts as an empty file instead of wrapping
  // to a huge one.
  diskSize_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(file_GetSize(file_), 0, kMaxFileSize));
  repairs_.clear();
  needsRepair_ = false;
  // Must follow the new diskSize_, from which it takes the other two sizes.
  discard();
}

void StagedFile::discard() {
  // Assigning gives back the memory of a long run of edits, which clearing would keep.
  pages_ = decltype(pages_)();
  undo_ = decltype(undo_)();
  size_ = keptSize_ = diskSize_;
  ++generation_;
}

bool StagedFile::readDisk(std::uint32_t position, MutableByteSpan bytes) const {
  // What lies past the end of the disk file reads as zeros. With diskSize_ 1000, page 1 gets 488
  // bytes from the disk and 24 zeros.
  const std::size_t stored = position < diskSize_ ? std::min<std::size_t>(bytes.size(), diskSize_ - position) : 0;
  std::ranges::fill(bytes.subspan(stored), 0);
  return stored == 0 || file_ReadAt(file_, position, bytes.first(stored));
}

bool StagedFile::readCommitted(std::uint32_t number, Page& page) const {
  // A repair page goes before the disk, which may hold a half-finished commit there.
  const auto repair = repairs_.find(number);
  if (repair == repairs_.end()) return readDisk(number * kPageSize, page);
  page = repair->second;
  return true;
}

bool StagedFile::read(std::uint32_t position, MutableByteSpan bytes) const {
  if (position + bytes.size() > size_) return false;
  if (pages_.empty() && repairs_.empty()) return readDisk(position, bytes);

  while (!bytes.empty()) {
    // Pieces end at page borders: 20 bytes from position 500 are 12 of page 0 and 8 of page 1.
    const std::uint32_t offset = position % kPageSize;
    const MutableByteSpan piece = bytes.first(std::min<std::size_t>(bytes.size(), kPageSize - offset));
    if (const auto page = pages_.find(position / kPageSize); page != pages_.end()) {
      std::copy_n(page->second.begin() + offset, piece.size(), piece.begin());
    } else {
      Page committed;
      if (!readCommitted(position / kPageSize, committed)) return false;
      std::copy_n(committed.begin() + offset, piece.size(), piece.begin());
    }
    position += piece.size();
    bytes = bytes.subspan(piece.size());
  }
  return true;
}

ByteSpan StagedFile::readInPlace(std::uint32_t position, MutableByteSpan buffer) const {
  // Only bytes that the disk holds unchanged can be used in place; staged pages, repairs and the
  // zeros past its end need the buffer.
  if (position + buffer.size() > std::min(size_, diskSize_) || !pages_.empty() || !repairs_.empty()) {
    return read(position, buffer) ? buffer : ByteSpan();
  }
  return file_ReadInPlaceAt(file_, position, buffer);
}

StagedFile::Page* StagedFile::stage(std::uint32_t number) {
  if (const auto page = pages_.find(number); page != pages_.end()) {
    // Only the newest log entry is compared, so writes to pages 3, 4, 3 log page 3 twice. That is
    // harmless, as undoing newest first ends with the oldest copy.
    if (undo_.empty() || undo_.back().number != number) undo_.push_back({number, true, page->second});
    return &page->second;
  }
  SavedPage fresh{.number = number, .wasStaged = false};
  if (!readCommitted(number, fresh.bytes)) return nullptr;
  undo_.push_back(fresh);
  return &pages_.emplace(number, fresh.bytes).first->second;
}

bool StagedFile::write(std::uint32_t position, ByteSpan bytes) {
  if (position + bytes.size() > kMaxFileSize) return false;
  // Moves even if the write then fails, since pieces before the failure are already staged.
  ++generation_;
  while (!bytes.empty()) {
    const std::uint32_t offset = position % kPageSize;
    const ByteSpan piece = bytes.first(std::min<std::size_t>(bytes.size(), kPageSize - offset));
    Page* page = stage(position / kPageSize);
    if (!page) return false;
    std::ranges::copy(piece, page->begin() + offset);
    position += piece.size();
    size_ = std::max(size_, position);
    bytes = bytes.subspan(piece.size());
  }
  return true;
}

void StagedFile::truncate(std::uint32_t size) {
  size_ = size;
  ++generation_;
}

void StagedFile::keepChanges() noexcept {
  undo_.clear();
  keptSize_ = size_;
}

void StagedFile::undoChanges() noexcept {
  for (; !undo_.empty(); undo_.pop_back()) {
    const SavedPage& saved = undo_.back();
    if (saved.wasStaged) {
      pages_.find(saved.number)->second = saved.bytes;
    } else {
      pages_.erase(saved.number);
    }
  }
  truncate(keptSize_);
}

// The steps of committing one file.
class StagedFile::Commit {
 public:
  explicit Commit(StagedFile& file) : file_(file), open_(file.handle(), FileMode::ReadWrite) {
    numbers_.reserve(file.pages_.size());
    for (const auto& page : file.pages_) numbers_.push_back(page.first);
    // The map has no order of its own; sorted, the pages are written from front to back.
    std::ranges::sort(numbers_);
  }

  // Reads what is about to be overwritten.
  bool prepare() {
    // An earlier repair must be finished first, because overwrite() replaces the repair pages with
    // those read here.
    if (!open_ || !repair()) return false;
    for (const std::uint32_t number : numbers_) {
      if (number * kPageSize < file_.diskSize_ && !file_.readCommitted(number, before_[number])) return false;
    }
    return true;
  }

  bool append() {
    // Set before the first byte is written, so that a write that fails halfway is rolled back too.
    file_.needsRepair_ = true;
    return writeStaged(file_.diskSize_, file_.size_);
  }

  bool overwrite() {
    // Handed over before any old byte changes. If append() fails, there are no repair pages, and
    // restoring the size is enough.
    file_.repairs_ = std::move(before_);
    return writeStaged(0, std::min(file_.diskSize_, file_.size_));
  }

  bool shorten() { return file_.size_ >= file_.diskSize_ || file_SetSize(file_.handle(), file_.size_); }

  // Puts the disk back as it was at the last commit.
  bool repair() {
    // A file that no step has written to passes, so commit() can call this for each file.
    if (!file_.needsRepair_) return true;
    const FileHandle handle = file_.handle();
    const auto write = [&](const auto& page) { return writePart(page.first, page.second, 0, file_.diskSize_); };
    if (!open_ || (file_GetSize(handle) != file_.diskSize_ && !file_SetSize(handle, file_.diskSize_)) ||
        !std::ranges::all_of(file_.repairs_, write) || !file_Flush(handle)) {
      return false;
    }
    file_.repairs_.clear();
    file_.needsRepair_ = false;
    return true;
  }

  void finish() { file_.reset(); }

 private:
  // Writes as much of a page as lies between two positions.
  bool writePart(std::uint32_t number, const Page& page, std::uint32_t from, std::uint32_t to) {
    // With 600 bytes on the disk and 1000 staged, append() writes 600 to 999 of page 1 and
    // overwrite() 512 to 599.
    const std::uint32_t start = number * kPageSize;
    from = std::max(from, start);
    to = std::min(to, start + kPageSize);
    return from >= to || file_WriteAt(file_.handle(), from, std::span(page).subspan(from - start, to - from));
  }

  bool writeStaged(std::uint32_t from, std::uint32_t to) {
    const auto write = [&](std::uint32_t number) { return writePart(number, file_.pages_.at(number), from, to); };
    return std::ranges::all_of(numbers_, write) && file_Flush(file_.handle());
  }

  StagedFile& file_;
  OpenFile open_;
  std::vector<std::uint32_t> numbers_;  // of the staged pages, ascending
  std::unordered_map<std::uint32_t, Page> before_;
};

bool StagedFile::commit(std::span<StagedFile* const> files) {
  std::vector<Commit> commits;
  for (StagedFile* file : files) {
    // A file without changes takes part if it still needs repair, which prepare() does, unless it
    // is open only for reading.
    const bool repairable = file->needsRepair() && file_GetMode(file->handle()) != FileMode::Read;
    if (file->hasChanges() || repairable) commits.emplace_back(*file);
  }
  // A full disk strikes while appending, when nothing refers to the new bytes yet.
  for (const auto step : {&Commit::prepare, &Commit::append, &Commit::overwrite, &Commit::shorten}) {
    if (!std::ranges::all_of(commits, step)) {
      std::ranges::for_each(commits, &Commit::repair);
      return false;
    }
  }
  // Staged pages are dropped only now, when no file can fail a step any more.
  std::ranges::for_each(commits, &Commit::finish);
  return true;
}

}  // namespace zeph
