/*
 * Creates, checks and edits files made of a 32-byte header, 32-byte field descriptors and records
 * of one length. Opening turns the header into a layout and refuses the file unless its lengths,
 * size and record flags agree; reads, writes and appends then work out positions from that layout.
 * Changes to records only raise a flag, and the header's date and count are rewritten once, on
 * closing.
 */
#include "tables/data/xbase_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "frame/files/file_operations.h"
#include "platform/system/clock.h"

namespace zeph {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kNameSize = 11;
constexpr std::size_t kFieldReservedBytes = 4;  // between a field's type and its width
constexpr std::size_t kMaxFields = 255;
constexpr std::size_t kMaxFieldWidth = 254;
constexpr std::size_t kMaxNewRecordData = 4000;

constexpr std::uint8_t kPlainVersion = 0x03;
constexpr std::uint8_t kMemoVersion = 0x83;
constexpr std::uint8_t kEndOfFields = 0x0D;
constexpr std::array<std::uint8_t, 1> kEndOfFile = {0x1A};

// The date of the last change and the record count, which follow the version byte.
constexpr std::int64_t kStampPosition = 1;
constexpr int kStampYearBase = 1900;  // the year is stored as an offset from this
constexpr std::size_t kStampDateBytes = 3;
using Stamp = std::array<std::uint8_t, kStampDateBytes + sizeof(std::int32_t)>;

Stamp makeStamp(RowId recordCount) {
  const LocalTime now = clock_LocalTime();
  Stamp stamp{};
  ByteWriter out(stamp);
  // The year 2024 is stored as 124.
  for (const int part : {now.year - kStampYearBase, now.month, now.day}) out.u8(static_cast<std::uint8_t>(part));
  out.i32(recordCount);
  return stamp;
}

// Accepts by bit pattern: 0x03 and 0x83, which this code writes, both have the two lowest bits
// set, while 0x30 passes by the second test.
bool isKnownVersion(std::uint8_t version) {
  return (version & 0x03) == 0x03 || (version & 0x30) == 0x30 || version == 0xF5;
}

// 0 for a field that cannot be created.
std::size_t widthToCreate(const XbaseField& field) {
  // Since 0 is the refusal, a character or numeric field of width 0 is refused too. Floating and
  // picture fields can be read from a file but not created.
  if (field.name.size() > XbaseField::kMaxName || field.decimals < 0 || field.decimals > UINT8_MAX) return 0;
  switch (field.type) {
    case FieldType::Logical: return 1;
    case FieldType::Date: return 8;
    case FieldType::Memo: return 10;
    case FieldType::Character:
    case FieldType::Numeric: return field.width <= kMaxFieldWidth ? field.width : 0;
    default: return 0;
  }
}

std::optional<Bytes> encodeEmptyFile(std::span<const XbaseField> fields) {
  std::size_t dataLength = 0;
  for (const XbaseField& field : fields) {
    if (widthToCreate(field) == 0) return std::nullopt;
    dataLength += widthToCreate(field);
  }
  if (fields.empty() || fields.size() > kMaxFields || dataLength > kMaxNewRecordData) return std::nullopt;

  Bytes bytes;
  ByteWriter out = ByteWriter::appendingTo(bytes);
  const bool hasMemo = std::ranges::count(fields, FieldType::Memo, &XbaseField::type) > 0;
  out.u8(hasMemo ? kMemoVersion : kPlainVersion);
  out.bytes(makeStamp(0));
  // Two fields give 32 + 64 + 1 = 97. Even 255 fields give 8193, so the cast to 16 bits loses
  // nothing.
  out.u16(static_cast<std::uint16_t>(kHeaderSize + kDescriptorSize * fields.size() + 1));
  // The extra byte is the flag that begins each record.
  out.u16(static_cast<std::uint16_t>(1 + dataLength));
  out.seek(kHeaderSize);
  for (const XbaseField& field : fields) {
    const std::size_t start = out.position();
    out.text(field.name, kNameSize);
    out.u8(static_cast<std::uint8_t>(field.type));
    out.fill(kFieldReservedBytes);
    out.u8(static_cast<std::uint8_t>(widthToCreate(field)));
    out.u8(static_cast<std::uint8_t>(field.type == FieldType::Numeric ? field.decimals : 0));
    // The entries above take 11 + 1 + 4 + 1 + 1 = 18 bytes, so the rest of the 32 is skipped to
    // reach the next descriptor, or the place of the end byte after the last one.
    out.seek(start + kDescriptorSize);
  }
  out.u8(kEndOfFields);
  out.bytes(kEndOfFile);
  return bytes;
}

// Reads the parts in the order in which encodeEmptyFile writes them. The offset is not taken from
// the descriptor, so the caller adds up the widths.
XbaseField decodeField(ByteSpan descriptor, std::size_t offset) {
  ByteReader in(descriptor);
  XbaseField field{.name = std::string(in.text(kNameSize)), .type = static_cast<FieldType>(in.u8()), .offset = offset};
  in.skip(kFieldReservedBytes);
  field.width = in.u8();
  field.decimals = in.u8();
  return field;
}

}  // namespace

bool xb_Create(FileHandle file, std::span<const XbaseField> fields) {
  const std::optional<Bytes> bytes = encodeEmptyFile(fields);
  if (!bytes) return false;
  OpenFile open(file, FileMode::Create);
  if (!open) return false;
  // Closing counts as part of the write, so a file whose close fails is deleted as well.
  if (file_Write(file, *bytes) && open.close()) return true;
  file_Delete(file);
  return false;
}

std::optional<XbaseFile::Layout> XbaseFile::readLayout(FileHandle file) const {
  std::array<std::uint8_t, kHeaderSize> header{};
  if (!file_ReadAt(file, 0, header)) return std::nullopt;
  ByteReader in(header);
  if (!isKnownVersion(in.u8())) return std::nullopt;
  in.skip(kStampDateBytes);
  // Read as unsigned into 64 bits, so that a damaged count with its top bit set becomes huge
  // rather than negative, which would pass the size test below.
  const std::int64_t statedCount = in.u32();
  // A braced list is evaluated from left to right, so the header length is read before the record
  // length, as they lie in the file.
  Layout layout{.headerLength = in.u16(), .recordLength = in.u16()};

  // Byte 0 of a record is its flag. Fields of widths 10 and 8 start at 1 and 11, and the end, 19,
  // must equal the stated record length.
  std::size_t offset = 1;
  for (std::array<std::uint8_t, kDescriptorSize> descriptor{};;) {
    const std::size_t length = file_Read(file, descriptor);
    // The end byte is looked for before the length is checked, because in a file without records
    // fewer than 32 bytes may be left here.
    if (length > 0 && descriptor[0] == kEndOfFields) break;
    if (length < descriptor.size() || layout.fields.size() == kMaxFields) return std::nullopt;
    layout.fields.push_back(decodeField(descriptor, offset));
    offset += layout.fields.back().width;
  }
  const std::size_t fieldsEnd = kHeaderSize + kDescriptorSize * layout.fields.size() + 1;
  const bool headerFits =
      room_ == HeaderRoom::None ? layout.headerLength == fieldsEnd : layout.headerLength >= fieldsEnd;
  if (layout.fields.empty() || offset != layout.recordLength || !headerFits) return std::nullopt;

  // A file may hold more than its header counts, such as the byte that ends the records, or those of an append whose
  // count was never written; that is no part of it.
  const std::int64_t recordsEnd =
      static_cast<std::int64_t>(layout.headerLength) + statedCount * static_cast<std::int64_t>(layout.recordLength);
  if (recordsEnd > std::min(file_GetSize(file), kMaxFileSize)) return std::nullopt;
  layout.recordCount = static_cast<RowId>(statedCount);
  if (!flagsAtEnds(file, layout)) return std::nullopt;
  return layout;
}

// A header length that is a byte or so off, as room after the fields allows, would take each record from the wrong
// place; the flags of the first and the last record show it.
bool XbaseFile::flagsAtEnds(FileHandle file, const Layout& layout) const {
  if (layout.recordCount == 0) return true;
  for (const RowId row : {RowId{1}, layout.recordCount}) {
    std::array<std::uint8_t, 1> flag{};
    const std::size_t at = layout.headerLength + static_cast<std::size_t>(row - 1) * layout.recordLength;
    if (!file_ReadAt(file, static_cast<std::int64_t>(at), flag) || !isFlag(flag[0])) return false;
  }
  return true;
}

// Works on locals until all checks have passed, so that a failure leaves the open file and its
// layout alone.
bool XbaseFile::open(FileHandle file, FileMode mode) {
  OpenFile opened(file, mode);
  // Set ahead of the checks, so that a return below reports this fault unless it names another.
  fault_ = XbaseFault::Unreadable;
  if (opened && file_GetSize(file) > kMaxFileSize) {
    fault_ = XbaseFault::TooLarge;
    return false;
  }
  std::optional<Layout> layout = opened ? readLayout(file) : std::nullopt;
  // Callers rely on the fields that they found at first.
  if (!layout || (!fields().empty() && layout->fields != fields())) return false;
  fault_ = XbaseFault::None;

  file_ = file;
  open_ = std::move(opened);
  layout_ = std::move(*layout);
  recordCount_ = layout_.recordCount;
  return true;
}

bool XbaseFile::close() {
  // Closing what is not open succeeds, so the destructor can call this in either state.
  if (!open_) return true;
  // The records go first, so that the header never counts one that is missing.
  const bool written = !std::exchange(changed_, false) ||
                       (file_Flush(file_) && file_WriteAt(file_, kStampPosition, makeStamp(recordCount_)));
  // The file is closed even when the flush or the stamp failed, and the flag is already cleared,
  // so a later close does not try the stamp again.
  if (open_.close() && written) return true;
  recordCount_ = layout_.recordCount;
  return false;
}

// The end of a record is the start of the next, so row 0 gives the first record's place. With a
// header of 97 bytes and records of 19, row 2 gives 97 + 38 = 135.
std::int64_t XbaseFile::positionAfter(RowId row) const {
  return static_cast<std::int64_t>(layout_.headerLength + static_cast<std::size_t>(row) * layout_.recordLength);
}

bool XbaseFile::read(RowId row, MutableByteSpan record) const {
  return has(row) && file_ReadAt(file_, positionAfter(row - 1), record);
}

bool XbaseFile::write(RowId row, ByteSpan record) {
  if (!has(row) || !file_WriteAt(file_, positionAfter(row - 1), record)) return false;
  changed_ = true;
  return true;
}

// The end byte follows the new record but is not counted, so the next append overwrites it. The
// count rises only after both writes succeed; after a failure the next append starts at the same
// place.
bool XbaseFile::append(ByteSpan record) {
  if (!open_ || !file_WriteAt(file_, positionAfter(recordCount_), record) || !file_Write(file_, kEndOfFile))
    return false;
  ++recordCount_;
  changed_ = true;
  return true;
}

// Only the bytes passed are written, so a span of one byte changes the flag and keeps the fields.
bool XbaseFile::markDeleted(RowId row) { return write(row, std::array{kDeleted}); }

}  // namespace zeph
