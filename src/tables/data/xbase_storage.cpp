// The storage of native and dBASE data files.

#include <algorithm>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"
#include "tables/data/field_codec.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxColumns = 250;
// A column of object references is stored as their descriptions.
constexpr int kObjectTextWidth = 25;

// Moves records between columns and an XbaseFile. The codec describes, matches and codes the
// fields, except that text is handled here. `open` has to succeed first, because it matches the
// columns and sizes the record buffer, but it leaves the file closed, so reads and writes also
// need an access begun. They share that one buffer, and each call overwrites what the last one
// left in it.
class XbaseStorage final : public RowStorage {
 public:
  explicit XbaseStorage(const FieldCodec& codec) : codec_(codec), file_(codec.headerRoom) {}

  bool create(DataFile& data, ColumnSpan columns) override {
    if (columns.size() > kMaxColumns) return fail(msg::TooManyColumns);

    std::vector<XbaseField> fields;
    for (ColumnDef& column : columns) {
      // This changes the caller's column itself, so that the definition agrees with the field that
      // is created.
      if (column.type == ValueKind::RowObject) {
        column.type = ValueKind::Text;
        column.width = kObjectTextWidth;
      }
      std::optional<XbaseField> field = codec_.describe(column);
      if (!field) return false;
      fields.push_back(std::move(*field));
    }
    return xb_Create(data.file, fields);
  }

  bool open(DataFile& data, std::vector<ColumnDef>& columns) override {
    // Tried on its own first, so that a file that cannot be opened at all is not reported here as
    // a mismatch.
    const OpenFile readable(data.file, FileMode::Read);
    if (!readable) return false;
    if (!beginAccess(data, FileMode::Read)) {
      const bool tooLarge = file_.fault() == XbaseFault::TooLarge;
      return fail(tooLarge ? msg::DataFileTooLarge : msg::DataFileMismatch, file_GetFileName(data.file));
    }
    // The fields and the record length outlast the close, so the columns can still be matched
    // after it.
    if (!endAccess(data) || !match(columns)) return fail(msg::DataFileMismatch, file_GetFileName(data.file));
    record_.resize(file_.recordLength());
    return true;
  }

  bool beginAccess(DataFile& data, FileMode mode) override {
    if (!file_.open(data.file, mode)) return false;
    data.recordCount = file_.recordCount();
    return true;
  }

  bool allowWriting(DataFile& data) override { return beginAccess(data, FileMode::ReadWrite); }

  bool endAccess(DataFile& data) override {
    const bool closed = file_.close();
    // Taken again because a failed close sets the count back to what it was at the open.
    data.recordCount = file_.recordCount();
    return closed;
  }

  bool read(DataFile& data, ColumnSpan columns, RowId row) override {
    // A deleted record and a row out of range fail without a message here; only an unknown flag is
    // reported as damage.
    if (!serves(columns) || !file_.read(row, record_) || record_[0] == XbaseFile::kDeleted) return false;
    if (!XbaseFile::isFlag(record_[0])) return fail(msg::DataFileMismatch, file_GetFileName(data.file));
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].type == ValueKind::Text) {
        decodeText(bytesOf(i), data.settings.charset, columns[i]);
      } else if (!codec_.decode(bytesOf(i), columnFields_[i], columns[i])) {
        return false;
      }
    }
    return true;
  }

  std::optional<RowId> append(DataFile& data, ConstColumnSpan columns) override {
    // Clears what the last record left in the buffer, which would otherwise end up in the fields
    // of no column.
    std::ranges::fill(record_, ' ');
    if (!encode(data, columns) || !file_.append(record_)) return std::nullopt;
    return file_.recordCount();
  }

  // The record is read first so that the fields of no column keep their bytes.
  bool write(DataFile& data, ConstColumnSpan columns, RowId row) override {
    return file_.read(row, record_) && encode(data, columns) && file_.write(row, record_);
  }

  bool erase(DataFile& /*data*/, RowId row) override { return file_.markDeleted(row); }

 private:
  bool match(ColumnSpan columns) {
    columnFields_ = file_.fields();
    // Once ignored fields are gone, the field at an index belongs to the column at the same index.
    // Each field keeps its offset in the whole record, so the gaps do no harm.
    std::erase_if(columnFields_, codec_.ignores);
    return std::ranges::equal(columnFields_, columns, codec_.match);
  }

  bool serves(ConstColumnSpan columns) const { return !record_.empty() && columns.size() == columnFields_.size(); }

  MutableByteSpan bytesOf(std::size_t column) {
    return MutableByteSpan(record_).subspan(columnFields_[column].offset, columnFields_[column].width);
  }

  bool encode(const DataFile& data, ConstColumnSpan columns) {
    if (!serves(columns)) return false;
    // `write` does not look at the old flag, so storing into a deleted row makes it live again.
    record_[0] = XbaseFile::kLive;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].type == ValueKind::Text) {
        encodeText(columns[i], data.settings.charset, bytesOf(i));
      } else if (!codec_.encode(columns[i], columnFields_[i], bytesOf(i))) {
        return false;
      }
    }
    return true;
  }

  void decodeText(ByteSpan bytes, Charset charset, ColumnDef& column) {
    const std::string_view padded = ByteReader(bytes).text(bytes.size());
    // For a field of blanks the search gives npos, and npos + 1 wraps to 0, which leaves an empty
    // text.
    text_ = padded.substr(0, padded.find_last_not_of(' ') + 1);
    cs_Convert(text_, charset, cs_SystemCharset());
    if (column.value.kind() != ValueKind::Text || column.value.width() != bytes.size()) column.clearValue();
    column.value.setText(text_);
  }

  void encodeText(const ColumnDef& column, Charset charset, MutableByteSpan bytes) {
    text_ = str_Truncate(val_ToText(column.value), bytes.size());
    cs_Convert(text_, cs_SystemCharset(), charset);
    // Padding comes after the conversion, so that it fills the field by the length of the text in
    // the file's charset.
    ByteWriter(bytes).text(text_, bytes.size(), ' ');
  }

  // Held by reference, so the codec must outlive the storage.
  const FieldCodec& codec_;
  XbaseFile file_;
  std::vector<XbaseField> columnFields_;
  Bytes record_;      // Empty until the columns have been matched.
  std::string text_;  // Kept to spare an allocation per field.
};

}  // namespace

std::unique_ptr<RowStorage> dat_NewXbaseStorage(const FieldCodec& codec) {
  return std::make_unique<XbaseStorage>(codec);
}

}  // namespace zeph
