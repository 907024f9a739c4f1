/*
 * Opens a table's definition file, goes from there to a binary point file, and decodes single
 * points from it on demand. cpf_Open reads the header once into CpfFile, and cpf_ReadPoint relies
 * on the sizes, scale and limits that were accepted then. Records have a fixed size, so a record's
 * place follows from its number and no index is needed.
 */
#include "tables/data/compressed_points.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"
#include "tables/metadata/metadata_text.h"

namespace zeph {
namespace {

constexpr std::size_t kHeaderSize = 64;
// Also the size of the buffer in cpf_ReadPoint. readHeader refuses larger records, which keeps
// every later read inside that buffer.
constexpr std::size_t kMaxRecordSize = 64;
constexpr std::uint32_t kMagic = 0x1A465043;
constexpr std::int16_t kNewestVersion = 100;

// Where the header's fields begin; the bytes between them are not ours.
constexpr std::size_t kFirstRecordAt = 12;
constexpr std::size_t kCoordinateSizeAt = 48;
constexpr std::size_t kExtraBytesAt = 52;
constexpr std::size_t kLastRecordAt = 56;

std::size_t recordSize(const CpfFile& file) { return file.extraBytes + 2 * file.coordinateSize; }

bool readHeader(CpfFile& file, std::string_view path) {
  std::array<std::uint8_t, kHeaderSize> header{};
  if (!file_ReadAt(file.pointFile, 0, header)) return fail(msg::PointFileUnreadable, path);

  ByteReader in(header);
  if (in.u32() != kMagic) return fail(msg::PointFileInvalid, path);
  if (in.i16() > kNewestVersion) return fail(msg::PointFileTooNew, path);
  in.seek(kFirstRecordAt);
  file.firstRecordAt = in.u32();
  // Braces evaluate their items from left to right, so x is read before y. The four doubles follow
  // the first record's offset directly, at bytes 16 to 47.
  file.origin = {in.f64(), in.f64()};
  file.scale = {in.f64(), in.f64()};
  in.seek(kCoordinateSizeAt);
  file.coordinateSize = in.u16();
  in.seek(kExtraBytesAt);
  file.extraBytes = in.u16();
  in.seek(kLastRecordAt);
  file.lastRecord = in.u32();
  if (file.lastRecord == 0) return fail(msg::PointFileEmpty, path);

  // readCoordinate knows just these three sizes and would take any other for four bytes.
  const bool knownSize = file.coordinateSize == 1 || file.coordinateSize == 2 || file.coordinateSize == 4;
  if (!knownSize || recordSize(file) > kMaxRecordSize) return fail(msg::PointFileInvalid, path);

  // The largest signed value of that size: 127 for one byte, 32767 for two.
  const double reach = std::ldexp(1.0, static_cast<int>(CHAR_BIT * file.coordinateSize - 1)) - 1;
  const PointD span = {file.scale.x * reach, file.scale.y * reach};
  // A negative scale would swap the edges, hence the normalizing.
  file.bounds =
      rect_NormalizeD({file.origin.x - span.x, file.origin.y - span.y, file.origin.x + span.x, file.origin.y + span.y});
  // One sum tests both extents, because an infinite or NaN extent makes the sum infinite or NaN as
  // well.
  if (!std::isfinite((file.bounds.x2 - file.bounds.x1) + (file.bounds.y2 - file.bounds.y1))) {
    return fail(msg::PointFileInvalid, path);
  }
  return true;
}

// A key is the record's number alone, with the spaces that a padded search format puts around it. A tab, a line end or
// another control character is no part of it.
std::optional<std::uint32_t> recordNumber(std::string_view key) {
  const std::size_t first = key.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // For " 12 " the first digit is at 1 and the last at 2, so the length is 2 + 1 - 1 = 2.
  const std::string_view digits = key.substr(first, key.find_last_not_of(' ') + 1 - first);
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars takes no sign for an unsigned number and reports overflow. Comparing `end` refuses
  // keys with something after the digits, such as "12a".
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// Smaller sizes are read as signed numbers, so a stored -1 is -1 at each size, as the test in
// cpf_ReadPoint needs.
std::int32_t readCoordinate(ByteReader& in, std::size_t size) {
  if (size == 1) return in.i8();
  return size == 2 ? in.i16() : in.i32();
}

}  // namespace

bool meta_IsCompressedPoints(const KeyTree& tree) {
  return str_EqualNoCase(meta_GetValue(tree, "\\IsCompressedPoints").value_or(""), "TRUE");
}

std::unique_ptr<CpfFile> cpf_Open(std::string_view path, FileMode mode) {
  auto file = std::make_unique<CpfFile>();
  file->definitionFile = file_Register(path, FileType::Table);
  // The metadata must be loaded before the mark can be looked up in it.
  const bool marked = meta_LoadFile(file->metadata, file->definitionFile) && meta_IsCompressedPoints(file->metadata);
  if (!marked) return fail(msg::TableNotOpened, path);

  file->pointFile = file_Register(file_GetPath(file->definitionFile), FileType::CompressedPoints);
  // Errors in the header are reported under the path that the caller gave, which is the
  // definition's.
  if (!file_Open(file->pointFile, mode) || !readHeader(*file, path)) return nullptr;
  return file;
}

std::optional<PointD> cpf_ReadPoint(const CpfFile& file, std::string_view key) {
  const std::optional<std::uint32_t> number = recordNumber(key);
  if (!number || *number > file.lastRecord) return std::nullopt;

  std::array<std::uint8_t, kMaxRecordSize> buffer{};
  const MutableByteSpan record = MutableByteSpan(buffer).first(recordSize(file));
  // With 2 extra bytes and 4-byte coordinates a record has 10 bytes, so record 3 of a file whose
  // records begin at 64 is read from 94.
  if (!file_ReadAt(file.pointFile, file.firstRecordAt + *number * std::ssize(record), record)) return std::nullopt;

  ByteReader in(record.subspan(file.extraBytes));
  const std::int32_t x = readCoordinate(in, file.coordinateSize);
  const std::int32_t y = readCoordinate(in, file.coordinateSize);
  // Both raw values at 0 mean that there is no point. A single 0 is an ordinary coordinate.
  if (x == 0 && y == 0) return std::nullopt;
  // The formula below would need raw 0, 0 to give the origin, but that pair is taken, so -1, -1
  // stands for it.
  if (x == -1 && y == -1) return file.origin;
  // With a scale of 0.5 and an origin of 100, a raw 20 gives 110.
  return PointD{file.scale.x * x + file.origin.x, file.scale.y * y + file.origin.y};
}

}  // namespace zeph
