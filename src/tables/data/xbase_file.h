// The file layout that dBASE and native data files share: a header, field descriptors and records of one length.
// See docs/formats/data-file.md. Nothing here pushes a message of its own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/files/file.h"
#include "frame/row_id_list.h"

namespace zeph {

enum class FieldType : char {
  Character = 'C',
  Date = 'D',
  Floating = 'F',
  Logical = 'L',
  Memo = 'M',
  Numeric = 'N',
  Picture = 'P',
};

struct XbaseField {
  static constexpr std::size_t kMaxName = 10;

  std::string name;
  FieldType type = FieldType::Character;
  std::size_t width = 0;
  int decimals = 0;
  std::size_t offset = 0;  // In the record. Set by reading a file.

  bool operator==(const XbaseField&) const = default;
};

// Writes a file without records. Fields that the layout cannot hold fail before the file is touched; after a failed
// write it is deleted.
[[nodiscard]] bool xb_Create(FileHandle file, std::span<const XbaseField> fields);

// How much room a file's header may take beyond its fields and the byte that ends them.
enum class HeaderRoom : std::uint8_t {
  None,  // as this library writes it
  Any,   // some writers leave room there
};

// Why a file could not be opened.
enum class XbaseFault : std::uint8_t {
  None,
  Unreadable,  // damaged, or not a file of this layout
  TooLarge,    // larger than the file layer reads
};

// An open file. Its records are buffered by the block cache. A file that holds fewer records than its header counts,
// whose header and record lengths are not those of its fields, or whose first or last record does not begin with a
// flag, is damaged and cannot be opened.
class XbaseFile {
 public:
  // The first byte of a record. Any other there is damage.
  static constexpr std::uint8_t kLive = ' ';
  static constexpr std::uint8_t kDeleted = '*';
  static constexpr bool isFlag(std::uint8_t byte) { return byte == kLive || byte == kDeleted; }

  explicit XbaseFile(HeaderRoom room = HeaderRoom::Any) : room_(room) {}
  XbaseFile(const XbaseFile&) = delete;
  XbaseFile& operator=(const XbaseFile&) = delete;
  ~XbaseFile() { static_cast<void>(close()); }

  // Also turns a file that is open for reading into one open for writing; on failure it stays as it was, and `fault`
  // says why.
  [[nodiscard]] bool open(FileHandle file, FileMode mode);
  XbaseFault fault() const { return fault_; }
  // When this fails, the records appended since the open are not part of the file.
  [[nodiscard]] bool close();

  // These keep their values after closing.
  const std::vector<XbaseField>& fields() const { return layout_.fields; }
  std::size_t recordLength() const { return layout_.recordLength; }
  RowId recordCount() const { return recordCount_; }

  // Records are passed whole, with their first byte.
  [[nodiscard]] bool read(RowId row, MutableByteSpan record) const;
  [[nodiscard]] bool write(RowId row, ByteSpan record);
  [[nodiscard]] bool append(ByteSpan record);
  [[nodiscard]] bool markDeleted(RowId row);

 private:
  struct Layout {
    std::vector<XbaseField> fields;
    std::size_t headerLength = 0;
    std::size_t recordLength = 0;
    RowId recordCount = 0;
  };

  std::optional<Layout> readLayout(FileHandle file) const;
  bool flagsAtEnds(FileHandle file, const Layout& layout) const;
  bool has(RowId row) const { return open_ && row >= 1 && row <= recordCount_; }
  std::int64_t positionAfter(RowId row) const;

  HeaderRoom room_;
  FileHandle file_ = FileHandle::None;
  OpenFile open_;
  Layout layout_;  // As it was when the file was opened.
  RowId recordCount_ = 0;
  bool changed_ = false;
  XbaseFault fault_ = XbaseFault::None;
};

}  // namespace zeph
