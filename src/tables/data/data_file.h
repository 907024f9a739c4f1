// A table's attribute rows, whatever they are stored in.
//
//   DataFile data(DataFileKind::Native);
//   data.file = file_RegisterRelated(definitionFile, dat_KindFileType(data.kind));
//   if (!dat_OpenFile(data, columns)) return false;
//   DataAccess access(data, FileMode::ReadWrite);
//   return access && dat_AppendRecord(data, columns) && access.end();
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/files/file.h"
#include "frame/row_id_list.h"
#include "frame/text/charsets.h"
#include "tables/data/column_def.h"

namespace zeph {

enum class DataFileKind : std::uint8_t {
  None = 0,  // Rows are only counted.
  Dbase = 1,
  WksSpreadsheet = 2,  // These three can be named in a definition, but not opened.
  DelimitedText = 3,
  XlsSpreadsheet = 4,
  Native = 5,
  Raster = 6,  // Has no rows.
  Access = 8,
  View = 9,
  Server = 10,
  Memory = 11,
};

FileType dat_KindFileType(DataFileKind kind);

// What the type clause of a definition and the options of an open say about the storage.
struct DataFileSettings {
  Charset charset = Charset::Neutral;
  bool secondNativeForm = false;  // Such a table can have no map.

  // Delimited text.
  char delimiter = '\0';
  bool titles = false;

  // Spreadsheets.
  std::string range;
  bool rangeOption = false;

  // Access.
  std::string tableName;
  std::string password;
  FileHandle definitionFile = FileHandle::None;  // Borrowed.
  bool interactive = false;
  bool readOnly = false;
  bool noIndex = false;
};

DataFileSettings dat_DefaultSettings(DataFileKind kind);

struct DataFile;

// One kind of storage, serving one data file. The dat_ operations count the levels of access, keep `currentRecord`,
// and push their own message after a failure that pushed none. What a kind does not override, it cannot do.
class RowStorage {
 public:
  RowStorage() = default;
  RowStorage(const RowStorage&) = delete;
  RowStorage& operator=(const RowStorage&) = delete;
  // Lets go of whatever is still open.
  virtual ~RowStorage() = default;

  // Makes an empty store for the columns. `open` follows.
  virtual bool create(DataFile& /*data*/, ColumnSpan /*columns*/) { return false; }
  // Checks the columns against the store, or takes them from it, and sets `recordCount`.
  virtual bool open(DataFile& /*data*/, std::vector<ColumnDef>& /*columns*/) { return false; }
  virtual void close(DataFile& /*data*/) {}

  // The outermost level of access.
  virtual bool beginAccess(DataFile& /*data*/, FileMode /*mode*/) { return true; }
  virtual bool endAccess(DataFile& /*data*/) { return true; }
  // Turns access for reading into access for writing; on failure it stays as it was.
  virtual bool allowWriting(DataFile& /*data*/) { return true; }

  virtual bool read(DataFile& /*data*/, ColumnSpan /*columns*/, RowId /*row*/) { return false; }
  // Gives the new row.
  virtual std::optional<RowId> append(DataFile& /*data*/, ConstColumnSpan /*columns*/) { return std::nullopt; }
  virtual bool write(DataFile& /*data*/, ConstColumnSpan /*columns*/, RowId /*row*/) { return false; }
  virtual bool erase(DataFile& /*data*/, RowId /*row*/) { return false; }

  // For rows that are not numbered from 1 to the count: a walk over their ids, which gives 0 at its end and nothing
  // when it fails.
  virtual bool rewind(DataFile& /*data*/) { return false; }
  virtual std::optional<RowId> next(DataFile& /*data*/) { return std::nullopt; }

  // Whether map objects come with the rows.
  virtual bool hasObjects() const { return false; }
};

// Supplies the storage of a kind that lives elsewhere: Access, Server or Memory.
using RowStorageFactory = std::unique_ptr<RowStorage> (*)();
void dat_RegisterStorage(DataFileKind kind, RowStorageFactory factory);

struct DataFile {
  explicit DataFile(DataFileKind fileKind = DataFileKind::None)
      : kind(fileKind), settings(dat_DefaultSettings(fileKind)) {}

  DataFileKind kind;
  DataFileSettings settings;
  File file;  // Set before creating or opening, for the kinds that have one. It may be temporary or staged.
  // Made by creating or opening, unless the caller has put one here that it prepared.
  std::unique_ptr<RowStorage> storage;

  RowId recordCount = 0;          // Deleted rows included.
  RowId currentRecord = 0;        // The row last read or written.
  std::uint64_t changeCount = 0;  // Grows with every append, write and delete.
  int openCount = 0;              // The levels of access.
  FileMode mode = FileMode::Read;
  bool accessRefused = false;
};

// Creates an empty file and opens it. The column names are first made valid and unique, and a RowObject column becomes
// a text. On failure a file that was made is deleted.
[[nodiscard]] bool dat_CreateFile(DataFile& data, std::vector<ColumnDef>& columns);

// Opens an existing file: the columns are checked against it and take its widths, or come from it.
[[nodiscard]] bool dat_OpenFile(DataFile& data, std::vector<ColumnDef>& columns);

// Ends any access, empties the values and releases the file. False when changes could not be written.
bool dat_CloseFile(DataFile& data, ColumnSpan columns = {});

// Rows are read and written between these two. They nest up to 254 deep, writing within reading too. Changes reach the
// disk with the last end, which fails when they cannot.
[[nodiscard]] bool dat_BeginAccess(DataFile& data, FileMode mode);
bool dat_EndAccess(DataFile& data);

// One level of access for the life of the scope.
class [[nodiscard]] DataAccess {
 public:
  DataAccess(DataFile& data, FileMode mode) : data_(dat_BeginAccess(data, mode) ? &data : nullptr) {}
  DataAccess(const DataAccess&) = delete;
  DataAccess& operator=(const DataAccess&) = delete;
  ~DataAccess() { static_cast<void>(end()); }

  explicit operator bool() const { return data_ != nullptr; }
  // Ends the level now, and says whether it had begun and everything was written.
  [[nodiscard]] bool end() { return data_ && dat_EndAccess(*std::exchange(data_, nullptr)); }

 private:
  DataFile* data_;
};

// Reads a row into the values of the columns. A deleted or missing row fails without a message, a damaged record with
// one.
[[nodiscard]] bool dat_ReadRecord(DataFile& data, ColumnSpan columns, RowId row);
[[nodiscard]] std::optional<RowId> dat_AppendRecord(DataFile& data, ConstColumnSpan columns);
// Writing over a deleted row brings it back.
[[nodiscard]] bool dat_WriteRecord(DataFile& data, ConstColumnSpan columns, RowId row);
// The other rows keep their numbers.
[[nodiscard]] bool dat_DeleteRecord(DataFile& data, RowId row);

// See RowStorage::rewind.
inline bool dat_RewindRows(DataFile& data) { return data.storage && data.storage->rewind(data); }
inline std::optional<RowId> dat_NextServerRow(DataFile& data) {
  return data.storage ? data.storage->next(data) : std::nullopt;
}

inline bool dat_HasObjects(const DataFile& data) { return data.storage && data.storage->hasObjects(); }

}  // namespace zeph
