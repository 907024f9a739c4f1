// Creating and opening index files, and adding and dropping their indexes.
#include "tables/index/index_file.h"

#include <algorithm>

#include "frame/files/file_operations.h"
#include "messages/data_files.h"
#include "platform/system/log.h"
#include "tables/index/btree.h"

namespace zeph {
namespace {

// One fewer than is read, and than would fit.
constexpr int kMaxNewSlots = 28;

// An index whose nodes hold fewer entries than this is not made.
constexpr std::size_t kMinNodeEntries = 3;

// What files from before the printable signature was stored can be taken to have.
constexpr std::uint16_t kUsualPrintableSignature = 24861;
constexpr std::uint16_t kJapaneseFullSignature = 65496;

// Takes the header by value, because the values filled in for older files serve the comparison
// only and must not reach the file.
bool isSortedOurWay(IndexHeader header) {
  SortSignatures& stored = header.signatures;
  if (stored.full != 0 && header.charset == Charset::Neutral && stored.printable == 0) {
    stored.printable = kUsualPrintableSignature;
    header.charset = stored.full == kJapaneseFullSignature ? Charset::WindowsJapanese : Charset::WindowsLatin1;
  }

  const SortSignatures ours = cs_SortSignatures();
  // One of three matches is enough: no full signature while ours has the usual printable one,
  // equal full signatures, or another character set with equal printable signatures. For example,
  // an old neutral file with full signature 65496 is taken as Japanese with printable 24861. A
  // Latin-1 system whose printable signature is also 24861 accepts it, though the full ones
  // differ.
  return (stored.full == 0 && ours.printable == kUsualPrintableSignature) || stored.full == ours.full ||
         (header.charset != cs_SystemCharset() && stored.printable == ours.printable);
}

// Checks the header of a file that has just been opened, since anyone may have replaced it in the meantime.
bool adoptHeader(IndexFile& index) {
  const std::optional<IndexHeader> header = readHeader(index);
  if (!header) return false;
  if (!isSortedOurWay(*header)) {
    log_Debug(res_Format(msg::IndexSortOrderDiffers, file_GetPath(index.file)));
    return false;
  }

  // Set on each use, before any slot or node is read, since the file may have been replaced by one
  // with another node size.
  index.nodeSize = header->nodeSize;
  if (file_ChangedOnDisk(index.file)) {
    // Cursors hold leaf positions from the earlier contents. Raising every count makes their next
    // step fail instead of reading a leaf that may now be something else.
    for (std::uint64_t& count : index.changeCounts) ++count;
    index.freeListChecked = false;
  }
  // Reads the last slot as a probe, so a file whose list of slots cannot be read to its end is
  // refused here.
  return header->slotCount == 0 || readSlot(index, header->slotCount);
}

// The header and all slots as read at one moment. Slot number n is at position n - 1, and changes
// here reach the file only when written back.
struct Directory {
  IndexHeader header;
  std::vector<IndexSlot> slots;
};

// Nothing for a file whose indexes may not be added and dropped.
std::optional<Directory> readDirectory(const IndexFile& index) {
  const std::optional<IndexHeader> header = readHeader(index);
  if (!header || header->version != IndexHeader::kCurrentVersion) return std::nullopt;

  Directory directory{*header};
  for (int number = 1; number <= header->slotCount; ++number) {
    const std::optional<IndexSlot> slot = readSlot(index, number);
    if (!slot) return std::nullopt;
    directory.slots.push_back(*slot);
  }
  return directory;
}

// BTree::open refuses a root of 0 as well, so a blank slot is never used as a tree.
bool isFree(const IndexSlot& slot) { return slot.root == 0; }

// The number of a free slot, which is appended when there is none.
std::optional<int> claimSlot(const IndexFile& index) {
  std::optional<Directory> directory = readDirectory(index);
  if (!directory) return std::nullopt;

  const auto& slots = directory->slots;
  // The lowest free number wins. With three slots of which the second is free this gives 2; with
  // none free the search ends past the last and gives 4, which means appending.
  const auto number = static_cast<int>(std::ranges::find_if(slots, isFree) - slots.begin()) + 1;
  if (number <= directory->header.slotCount) return number;

  // Header and slots share the first node's space, so one more slot must still fit there.
  const bool fits = IndexHeader::kSize + (slots.size() + 1) * IndexSlot::kSize <= index.nodeSize;
  if (!fits || number > kMaxNewSlots) return std::nullopt;
  ++directory->header.slotCount;
  // The blank slot is written before the header counts it. If making the index fails later, the
  // slot stays free and the next claim takes it.
  if (!writeSlot(index, number, {}) || !writeHeader(index, directory->header)) return std::nullopt;
  return number;
}

std::optional<int> addIndex(IndexFile& index, std::size_t keyLength) {
  // Shortened first, because the capacity below depends on the stored length, which must also fit
  // the slot's single byte.
  keyLength = std::min(keyLength, IndexSlot::kMaxKeyLength);
  // A capacity of 10 becomes a maximum of 9, so a node that overflows to 10 splits into 5 and 5.
  // The smallest capacity accepted, 3, is odd already.
  const std::size_t capacity = IndexNode::capacity(index.nodeSize, keyLength);
  if (capacity < kMinNodeEntries) return std::nullopt;

  const std::optional<int> number = claimSlot(index);
  const std::optional<std::uint32_t> root = number ? allocateNode(index) : std::nullopt;
  if (!root) return std::nullopt;

  // An odd maximum lets an overfull node split evenly.
  const IndexSlot slot{.root = *root,
                       .maxEntries = static_cast<std::uint16_t>(capacity % 2 == 0 ? capacity - 1 : capacity),
                       .depth = 1,
                       .keyLength = static_cast<std::uint8_t>(keyLength)};
  // Comes last: until the root is written the slot reads as free, so an earlier failure leaves no
  // index without a root.
  return writeSlot(index, *number, slot) ? number : std::nullopt;
}

bool dropIndex(IndexFile& index, int number) {
  std::optional<Directory> directory = readDirectory(index);
  if (!directory || number < 1 || number > directory->header.slotCount) return false;

  const auto position = static_cast<std::size_t>(number - 1);
  // Raised before anything is written, so walks over the index end even if dropping it fails
  // halfway.
  ++index.changeCounts[position];
  // Clears only the copy, to test how the file will look afterwards. The slot in the file stays,
  // and BTree::open below still finds the root there.
  directory->slots[position] = {};
  if (std::ranges::all_of(directory->slots, isFree)) {
    // With no index left, no node is needed, so the free list is emptied and the file cut back to
    // its first node instead of chaining each node. Slot and header are flushed before the cut, so
    // that neither refers to nodes beyond the new end.
    directory->header.firstFreeNode = 0;
    return writeSlot(index, number, {}) && writeHeader(index, directory->header) && file_Flush(index.file) &&
           resizeIndexFile(index, directory->header.nodeSize);
  }

  std::optional<BTree> tree = BTree::open(index, number);
  // The nodes go first, since clearing the slot loses the root that leads to them.
  return tree && tree->freeAllNodes() && writeSlot(index, number, {});
}

std::unique_ptr<IndexFile> openOwned(File file) {
  std::unique_ptr<IndexFile> index = idx_OpenFile(file);
  // Ownership passes only once the file has opened. Otherwise the File ends with this function.
  if (index) index->owned = std::move(file);
  return index;
}

}  // namespace

std::unique_ptr<IndexFile> idx_CreateFile(File file) {
  if (!file) return nullptr;
  OpenFile open(file, FileMode::Create);
  if (!open) return nullptr;

  const IndexFile fresh{.file = file};
  const IndexHeader header{.signatures = cs_SortSignatures(), .charset = cs_SystemCharset()};
  // The zeros fill the whole first node and must precede the header, which they would wipe out.
  // Closing is part of the test because a failed write may show only there.
  if (writeIndexBytes(fresh, 0, Bytes(header.nodeSize)) && writeHeader(fresh, header) && open.close()) {
    return openOwned(std::move(file));
  }
  file_Delete(file);
  return nullptr;
}

std::unique_ptr<IndexFile> idx_OpenByPath(std::string_view path, FileType type) {
  return openOwned(file_Register(path, type));
}

std::unique_ptr<IndexFile> idx_OpenFile(FileHandle file) {
  auto index = std::make_unique<IndexFile>();
  index->file = file;
  // This use ends with the statement. It serves to check the header and to learn the node size.
  if (!idx_Use(*index, FileMode::Read)) return nullptr;
  return index;
}

bool idx_BeginUse(IndexFile& index, FileMode mode) {
  if (!file_Open(index.file, mode)) return false;
  if (adoptHeader(index)) return true;
  // Undoes the opening, so idx_EndUse is owed only after a success.
  file_Close(index.file);
  return false;
}

bool idx_EndUse(IndexFile& index) { return file_Close(index.file); }

IndexUse idx_Use(IndexFile& index, FileMode mode) {
  IndexUse use(index.file, mode);
  // Returning an empty use lets the local one end here, so a refused file does not stay open.
  if (!use || !adoptHeader(index)) return {};
  return use;
}

std::optional<IndexEntry> idx_AddKeyIndex(IndexFile& index, int number, ValueKind kind, std::size_t length,
                                          bool unique) {
  const IndexUse use = idx_Use(index, FileMode::Read);
  const std::optional<IndexHeader> header = use ? readHeader(index) : std::nullopt;
  if (!header || number < 1 || number > header->slotCount) return std::nullopt;
  // A slot that cannot be read is treated like a free one.
  if (isFree(readSlot(index, number).value_or(IndexSlot{}))) return std::nullopt;

  std::optional<KeyValue> key = key_Init(kind, length);
  if (!key) return std::nullopt;
  // Kind, length and uniqueness are the caller's and are not compared with the slot, so they must
  // be those the index was defined with.
  return IndexEntry{.number = number, .unique = unique, .key = std::move(*key)};
}

std::optional<IndexEntry> idx_DefineIndex(IndexFile& index, ValueKind kind, std::size_t length, bool unique) {
  std::optional<KeyValue> key = key_Init(kind, length);
  if (!key) return std::nullopt;

  // The key is made first, so a kind or length that key_Init refuses leaves the file untouched.
  IndexUse use = idx_Use(index, FileMode::ReadWrite);
  const std::optional<int> number = use ? addIndex(index, key->bytes.size()) : std::nullopt;
  if (!number || !use.close()) return std::nullopt;
  return IndexEntry{.number = *number, .unique = unique, .key = std::move(*key)};
}

// The entry keeps its number, which a later idx_DefineIndex may give to another index, so it
// should not be used again.
bool idx_DropIndex(IndexFile& index, const IndexEntry& entry) {
  IndexUse use = idx_Use(index, FileMode::ReadWrite);
  return use && dropIndex(index, entry.number) && use.close();
}

}  // namespace zeph
