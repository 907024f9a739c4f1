/*
 * Edits index nodes in memory, and hands out and takes back their places in the file. A node is
 * read, changed and then stored by write; in between, image_ ends right after the last entry. An
 * edit leaves neighbours and parent nodes alone, so the caller has to keep them in step.
 * allocateNode and freeNode keep the free list, whose head is in the file's header.
 */
#include "tables/index/index_node.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace zeph {

bool IndexNode::read(const IndexFile& index, std::uint32_t at, std::size_t maxEntries) {
  // Positions are byte offsets. The first node holds the header and slots, so 0, which stands for
  // no node, is refused here as well.
  if (at < index.nodeSize) return failDamaged(index);
  image_.resize(index.nodeSize);
  if (!readIndexBytes(index, at, image_)) return false;

  ByteReader in(image_);
  const std::uint32_t count = in.u32();
  if (count > maxEntries || offsetOf(count) > image_.size()) return failDamaged(index);
  position = at;
  previous = in.u32();
  next = in.u32();
  count_ = count;
  image_.resize(offsetOf(count));
  return true;
}

bool IndexNode::write(const IndexFile& index) const {
  Bytes stored(index.nodeSize);
  ByteWriter out(stored);
  out.u32(static_cast<std::uint32_t>(count_));
  out.u32(previous);
  out.u32(next);
  out.bytes(ByteSpan(image_).subspan(kHeaderSize));
  // Catches a node that is still overfull. With 8-byte keys and nodes of 512 bytes, 41 entries end
  // at 504, and a 42nd would need 516.
  if (out.ranOut()) return failDamaged(index);
  return writeIndexBytes(index, position, stored);
}

// A binary search, so the keys must be in ascending order. For 5 among 3, 5, 5, 9 it gives 1, or 3
// with passEqual; if no entry qualifies, count_.
std::size_t IndexNode::search(ByteSpan key, std::size_t from, bool passEqual) const {
  std::size_t end = count_;
  while (from < end) {
    const std::size_t middle = (from + end) / 2;
    const int order = std::memcmp(&image_[offsetOf(middle)], key.data(), keyLength_);
    if (order < 0 || (order == 0 && passEqual)) {
      from = middle + 1;
    } else {
      end = middle;
    }
  }
  return from;
}

void IndexNode::setKey(std::size_t entry, ByteSpan key) { std::ranges::copy(key, startOf(entry)); }

void IndexNode::insert(std::size_t entry, ByteSpan key, std::uint32_t link) {
  image_.insert(startOf(entry), keyLength_ + kLinkSize, 0);
  ByteWriter out(MutableByteSpan(image_).subspan(offsetOf(entry)));
  out.bytes(key);
  out.u32(link);
  ++count_;
}

void IndexNode::erase(std::size_t entry) {
  image_.erase(startOf(entry), startOf(entry + 1));
  --count_;
}

void IndexNode::shareWith(IndexNode& right, std::size_t count) {
  image_.insert(image_.end(), right.startOf(0), right.image_.end());
  right.image_.resize(kHeaderSize);
  right.image_.insert(right.image_.end(), startOf(count), image_.end());
  image_.resize(offsetOf(count));
  // Needs the old count_: with 5 and 1 entries and a count of 3, the right node gets 5 + 1 - 3 =
  // 3.
  right.count_ = count_ + right.count_ - count;
  count_ = count;
}

std::int64_t nodeLimit(const IndexFile& index) {
  return file_GetSize(index.file) / static_cast<std::int64_t>(index.nodeSize);
}

namespace {

// Our own edits keep the chain sound, but one written elsewhere may run in a circle and then hand out nodes in use.
bool checkFreeList(IndexFile& index, std::uint32_t position) {
  for (std::int64_t nodesLeft = nodeLimit(index); position != 0; --nodesLeft) {
    std::array<std::uint8_t, IndexNode::kHeaderSize> header{};
    if (nodesLeft <= 0 || position < index.nodeSize) return failDamaged(index);
    if (!readIndexBytes(index, position, header)) return false;
    ByteReader in(header);
    in.seek(IndexNode::kNextAt);
    position = in.u32();
  }
  index.freeListChecked = true;
  return true;
}

}  // namespace

std::optional<std::uint32_t> allocateNode(IndexFile& index) {
  std::optional<IndexHeader> header = readHeader(index);
  if (!header || (!index.freeListChecked && !checkFreeList(index, header->firstFreeNode))) return std::nullopt;

  auto position = static_cast<std::uint32_t>(std::min(file_GetSize(index.file), kMaxFileSize));
  if (header->firstFreeNode != 0) {
    // A free node keeps whatever count and entries it had.
    IndexNode reused(0);
    // With a key length of 0 an entry takes just 4 bytes, so a count that fitted with longer keys
    // passes too.
    if (!reused.read(index, header->firstFreeNode, SIZE_MAX)) return std::nullopt;
    position = reused.position;
    header->firstFreeNode = reused.next;
    // The node leaves the list before it is emptied. If the write below fails, its space is lost,
    // but it is not handed out twice.
    if (!writeHeader(index, *header)) return std::nullopt;
  }
  if (position < index.nodeSize) return failDamaged(index);
  if (!IndexNode(0, position).write(index)) return std::nullopt;
  return position;
}

bool freeNode(const IndexFile& index, std::uint32_t position) {
  // The last node of the file is cut off instead of being listed.
  if (std::cmp_equal(position + index.nodeSize, file_GetSize(index.file))) return resizeIndexFile(index, position);

  std::optional<IndexHeader> header = readHeader(index);
  if (!header) return false;
  IndexNode freed(0, position);
  freed.next = std::exchange(header->firstFreeNode, position);
  // The node is written first: if that fails, the header still leads to the old list.
  return freed.write(index) && writeHeader(index, *header);
}

}  // namespace zeph
