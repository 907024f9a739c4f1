/*
 * Reads and writes the first node of an index file, in which a 48-byte header is followed by slots
 * of 16 bytes. The values pass one by one through ByteReader and ByteWriter, so the order of those
 * calls is the file format and has to match between reading and writing. Nothing is cached: a
 * changed header or slot reaches the file only through writeHeader or writeSlot. Failed reads end
 * in failDamaged and failed writes in failUnwritable, so a caller only has to pass the failure on.
 */
#include "tables/index/index_header.h"

#include <array>

#include "messages/data_files.h"

namespace zeph {
namespace {

std::size_t endOfSlots(int count) { return IndexHeader::kSize + IndexSlot::kSize * static_cast<std::size_t>(count); }
// Slots are numbered from 1: slot 1 lies at 48, slot 2 at 64. Number 0 would give 32, which is
// inside the header.
std::int64_t slotPosition(int number) { return static_cast<std::int64_t>(endOfSlots(number - 1)); }

Failure failUnwritable(const IndexFile& index) { return fail(msg::IndexNotWritten, file_GetFileName(index.file)); }

}  // namespace

Failure failDamaged(const IndexFile& index) { return fail(msg::IndexFileDamaged, file_GetFileName(index.file)); }

bool readIndexBytes(const IndexFile& index, std::int64_t position, MutableByteSpan bytes) {
  if (!file_ReadAt(index.file, position, bytes)) return failDamaged(index);
  return true;
}

bool writeIndexBytes(const IndexFile& index, std::int64_t position, ByteSpan bytes) {
  if (!file_WriteAt(index.file, position, bytes)) return failUnwritable(index);
  return true;
}

bool resizeIndexFile(const IndexFile& index, std::int64_t size) {
  if (!file_SetSize(index.file, size)) return failUnwritable(index);
  return true;
}

std::optional<IndexHeader> readHeader(const IndexFile& index) {
  std::array<std::uint8_t, IndexHeader::kSize> bytes;
  if (!readIndexBytes(index, 0, bytes)) return std::nullopt;

  ByteReader in(bytes);
  IndexHeader header{in.u32(), in.u16(), in.u16(), in.u32(), in.i16()};
  // Set one by one, because in the file the charset lies between the two signatures.
  header.signatures.full = in.u16();
  header.charset = static_cast<Charset>(in.i16());
  header.signatures.printable = in.u16();

  const bool known = header.magic == IndexHeader::kMagic && (header.version == IndexHeader::kCurrentVersion ||
                                                             header.version == IndexHeader::kFixedSlotsVersion);
  // The sign is tested first, since endOfSlots(-1) wraps round to 32 and would seem to fit. With
  // nodes of 512 bytes, 29 slots just fit: 48 + 29 * 16 = 512.
  const bool slotsFit = header.slotCount >= 0 && header.slotCount <= IndexFile::kMaxSlots &&
                        endOfSlots(header.slotCount) <= header.nodeSize;
  if (!known || !slotsFit) return failDamaged(index);
  return header;
}

bool writeHeader(const IndexFile& index, const IndexHeader& header) {
  // The fields take 20 of the 48 bytes; the others are written as zeros.
  std::array<std::uint8_t, IndexHeader::kSize> bytes{};
  ByteWriter out(bytes);
  out.u32(header.magic);
  out.u16(header.version);
  out.u16(header.nodeSize);
  out.u32(header.firstFreeNode);
  out.i16(header.slotCount);
  out.u16(header.signatures.full);
  out.i16(static_cast<std::int16_t>(header.charset));
  out.u16(header.signatures.printable);
  return writeIndexBytes(index, 0, bytes);
}

std::optional<IndexSlot> readSlot(const IndexFile& index, int number) {
  std::array<std::uint8_t, IndexSlot::kSize> bytes;
  if (!readIndexBytes(index, slotPosition(number), bytes)) return std::nullopt;
  ByteReader in(bytes);
  return IndexSlot{in.u32(), in.u16(), in.u8(), in.u8()};
}

bool writeSlot(const IndexFile& index, int number, const IndexSlot& slot) {
  std::array<std::uint8_t, IndexSlot::kSize> bytes{};
  ByteWriter out(bytes);
  out.u32(slot.root);
  out.u16(slot.maxEntries);
  out.u8(slot.depth);
  out.u8(slot.keyLength);
  return writeIndexBytes(index, slotPosition(number), bytes);
}

}  // namespace zeph
