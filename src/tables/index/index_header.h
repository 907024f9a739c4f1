// The first node of an index file: its header and the slots that describe its indexes.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/errors.h"
#include "frame/text/charsets.h"
#include "frame/text/collation.h"
#include "tables/index/index_file.h"

namespace zeph {

struct IndexHeader {
  static constexpr std::size_t kSize = 48;
  static constexpr std::uint32_t kMagic = 24242424;
  static constexpr std::uint16_t kCurrentVersion = 100;
  static constexpr std::uint16_t kFixedSlotsVersion = 200;  // Its indexes can change, but none be added or dropped.

  std::uint32_t magic = kMagic;
  std::uint16_t version = kCurrentVersion;
  std::uint16_t nodeSize = 512;
  std::uint32_t firstFreeNode = 0;
  std::int16_t slotCount = 0;
  SortSignatures signatures;
  Charset charset = Charset::Neutral;
};

struct IndexSlot {
  static constexpr std::size_t kSize = 16;
  static constexpr std::size_t kMaxKeyLength = 128;

  std::uint32_t root = 0;  // 0 in a free slot.
  std::uint16_t maxEntries = 0;
  std::uint8_t depth = 0;  // 1 when the root is a leaf.
  std::uint8_t keyLength = 0;
};

// Each of these pushes a message when it fails. A header that is read is of a known version and has room for its slots.
std::optional<IndexHeader> readHeader(const IndexFile& index);
[[nodiscard]] bool writeHeader(const IndexFile& index, const IndexHeader& header);
std::optional<IndexSlot> readSlot(const IndexFile& index, int number);
[[nodiscard]] bool writeSlot(const IndexFile& index, int number, const IndexSlot& slot);

[[nodiscard]] bool readIndexBytes(const IndexFile& index, std::int64_t position, MutableByteSpan bytes);
[[nodiscard]] bool writeIndexBytes(const IndexFile& index, std::int64_t position, ByteSpan bytes);
[[nodiscard]] bool resizeIndexFile(const IndexFile& index, std::int64_t size);

Failure failDamaged(const IndexFile& index);

}  // namespace zeph
