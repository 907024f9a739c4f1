// How columns map onto the fields of an xBase file, and their values onto its bytes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tables/data/data_file.h"
#include "tables/data/xbase_file.h"

namespace zeph {

// What sets native and dBASE files apart.
struct FieldCodec {
  // The field that a new file has for a column; nothing for a type that it cannot store.
  std::optional<XbaseField> (*describe)(const ColumnDef& column);
  // Whether a field belongs to no column.
  bool (*ignores)(const XbaseField& field);
  // Whether the field can serve the column, which then takes its measures.
  bool (*match)(const XbaseField& field, ColumnDef& column);
  // Between the column's value and exactly the bytes of its field. Text columns, which both kinds store alike, never
  // come here.
  bool (*decode)(ByteSpan bytes, const XbaseField& field, ColumnDef& column);
  bool (*encode)(const ColumnDef& column, const XbaseField& field, MutableByteSpan bytes);
  HeaderRoom headerRoom;
};

extern const FieldCodec kNativeCodec;
extern const FieldCodec kDbaseCodec;

std::unique_ptr<RowStorage> dat_NewXbaseStorage(const FieldCodec& codec);

// The digits of a number that a double holds for sure.
inline constexpr int kSignificantDigits = 15;

// A number right-aligned in exactly `width` characters. One that is too large becomes the nearest that fits, and
// not-a-number becomes blanks. Nothing when the width has no room for the decimals.
std::optional<std::string> dat_FormatNumber(double number, std::size_t width, int decimals);

// Sets a Decimal or Float column from the text of a field, to 0 when that is no number.
void dat_DecodeNumberText(ByteSpan bytes, ColumnDef& column);
// Fills a field with the text of a column's number.
bool dat_EncodeNumberText(const ColumnDef& column, int decimals, MutableByteSpan bytes);

}  // namespace zeph
