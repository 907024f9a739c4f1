// Index files: up to 28 B+-trees in one file, each mapping keys to rows. See docs/formats/index-file.md.
//
// Searching and stepping need the file in use, inserting and deleting need it in use for writing (see IndexUse). They
// return false both for "no such entry", which pushes no message, and for a damaged or unwritable file, which does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "frame/files/file.h"
#include "tables/index/key_value.h"

namespace zeph {

// A place among the entries of an index. Only the operations below look inside.
struct IndexCursor {
  enum class Place : std::uint8_t { Start, End, OnEntry, BeforeEntry };

  Place place = Place::Start;
  std::uint32_t leaf = 0;
  std::size_t entry = 0;
  std::int64_t leavesPassed = 0;  // Forwards less backwards; more than the file holds shows a cycle.
  std::uint64_t changeCount = 0;  // Of the index, when the cursor was placed.
};

// A handle on one index of a file. A copy has a cursor of its own, so that two walks need not disturb each other. Any
// change to the index ends the walks over it: their steps fail until they find a key, rewind or wind to the end.
struct IndexEntry {
  int number = 0;  // From 1.
  bool unique = false;
  KeyValue key;  // The key and row last found or stepped to.
  IndexCursor cursor;
};

// Nothing read from the file is kept between operations but its node size, which every use checks again, and whether
// its chain of free nodes is sound; the block cache makes that cheap. Destroying the object closes the file.
struct IndexFile {
  static constexpr int kMaxSlots = 29;

  File owned;  // Empty when the handle is borrowed.
  FileHandle file = FileHandle::None;
  std::size_t nodeSize = 0;
  std::array<std::uint64_t, kMaxSlots> changeCounts{};
  bool freeListChecked = false;  // Since the file was last changed by someone else.
};

// Files. Those made here are not in use yet; each gives null on failure.

// Creates an empty index file, over any file that the handle names.
std::unique_ptr<IndexFile> idx_CreateFile(File file);
// One that is removed when it is closed.
inline std::unique_ptr<IndexFile> idx_CreateTemporary() { return idx_CreateFile(file_RegisterTemp()); }

// A file that was sorted in another order than the library's is refused, with a note to the debugger output only.
std::unique_ptr<IndexFile> idx_OpenByPath(std::string_view path, FileType type = FileType::Index);
// The same through a handle that its owner keeps for as long as the result lives.
std::unique_ptr<IndexFile> idx_OpenFile(FileHandle file);

// Uses nest, and a use for writing may lie within one for reading. Changes reach the disk when the last use ends, and
// that end fails when they cannot.
[[nodiscard]] bool idx_BeginUse(IndexFile& index, FileMode mode);
bool idx_EndUse(IndexFile& index);

// One use for the life of the scope: test it, and after writing check its close().
using IndexUse = OpenFile;
IndexUse idx_Use(IndexFile& index, FileMode mode);

// Indexes. These take the use that they need themselves.

// A handle on an index that the file has. Nothing, without a message, when it has none of that number.
[[nodiscard]] std::optional<IndexEntry> idx_AddKeyIndex(IndexFile& index, int number, ValueKind kind,
                                                        std::size_t length, bool unique);
// Adds an empty index. Only the first 128 bytes of a longer key are kept and compared.
[[nodiscard]] std::optional<IndexEntry> idx_DefineIndex(IndexFile& index, ValueKind kind, std::size_t length,
                                                        bool unique);
bool idx_DropIndex(IndexFile& index, const IndexEntry& entry);

// Entries. A key of another kind than the index's is converted.

// Adds the key with its row, after any equal keys. A unique index refuses a key it has, without a message.
[[nodiscard]] bool idx_InsertKey(IndexFile& index, IndexEntry& entry, const KeyValue& key);
// Removes the entry that has both the key and its row.
[[nodiscard]] bool idx_DeleteKey(IndexFile& index, IndexEntry& entry, const KeyValue& key);

// Moves to the first entry with the key, and sets the row in `key` and in the entry's own key. When there is none the
// cursor rests where it would be, so that a step leads to the next greater or the next smaller key.
[[nodiscard]] bool idx_FindKey(IndexFile& index, IndexEntry& entry, KeyValue& key);
// Moves to the first entry whose key is greater, and sets its row as idx_FindKey does. A step back from there, or from
// the end when no key is greater, reaches the last entry with the key or a smaller one.
[[nodiscard]] bool idx_FindAfterKey(IndexFile& index, IndexEntry& entry, KeyValue& key);

// Each step leaves the key and row it reached in `entry.key`; at either end it fails and the row is 0.
[[nodiscard]] bool idx_NextKey(IndexFile& index, IndexEntry& entry);
[[nodiscard]] bool idx_PrevKey(IndexFile& index, IndexEntry& entry);
// Steps until the key differs from the current one.
[[nodiscard]] bool idx_NextDistinctKey(IndexFile& index, IndexEntry& entry);
[[nodiscard]] bool idx_PrevDistinctKey(IndexFile& index, IndexEntry& entry);
[[nodiscard]] bool idx_FirstKey(IndexFile& index, IndexEntry& entry);
[[nodiscard]] bool idx_LastKey(IndexFile& index, IndexEntry& entry);

// Before the first entry, and after the last.
void idx_Rewind(IndexEntry& entry);
void idx_WindToEnd(IndexEntry& entry);

}  // namespace zeph
