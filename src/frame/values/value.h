// The library's one typed datum: what expressions evaluate to and what fields, keys and theme ranges
// hold. A Value is an ordinary C++ value: it owns its text, copies are independent, and numbers,
// dates and logicals never allocate.
//
// See also convert.h (to other kinds and to text), compare.h and style_values.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "frame/text/dates.h"

namespace zeph {

// The codes are stored in files and byte code, and are the column type codes too.
enum class ValueKind : uint8_t {
  None = 0,
  Text = 1,
  Decimal = 2,  // a double that is shown and stored with a column's fixed number of decimals
  Integer = 3,
  SmallInt = 4,
  Date = 5,
  Logical = 6,
  RowObject = 7,  // stands for the map object of the current row; has no payload
  Float = 8,      // a double in general form
  Memo = 9,
  BorrowedText = 10,  // a text inside byte code; as a Value it becomes Text
  Pen = 11,
  Brush = 12,
  Object = 13,
  Symbol = 14,
  Font = 15,
  FixedText = 16,  // blank-padded to its width
  Keyword = 20,
  Name = 21,
  BorrowedName = 24,  // a name inside byte code; as a Value it becomes Name
  RawBlock = 27,
};

// The kinds that compare and convert as texts. Memo and RawBlock hold text but do neither.
constexpr bool val_IsTextKind(ValueKind kind) {
  return kind == ValueKind::Text || kind == ValueKind::BorrowedText || kind == ValueKind::FixedText ||
         kind == ValueKind::Name || kind == ValueKind::BorrowedName;
}
constexpr bool val_IsIntegerKind(ValueKind kind) { return kind == ValueKind::Integer || kind == ValueKind::SmallInt; }
constexpr bool val_IsRealKind(ValueKind kind) { return kind == ValueKind::Decimal || kind == ValueKind::Float; }
constexpr bool val_IsNumericKind(ValueKind kind) { return val_IsIntegerKind(kind) || val_IsRealKind(kind); }

// The Decimal or Float that stands for "no value"; its text form is empty.
inline constexpr double kNoNumber = std::numeric_limits<double>::lowest();

// The payload of a style or object value. It never changes once made, so copies of a value share it.
// Map objects belong to a higher layer, which derives its own record from this.
class ValueRecord {
 public:
  ValueRecord() = default;
  ValueRecord(const ValueRecord&) = delete;
  ValueRecord& operator=(const ValueRecord&) = delete;
  virtual ~ValueRecord() = default;

  [[nodiscard]] virtual std::string toText() const = 0;
};

class Value {
 public:
  Value() = default;

  // The empty value of a kind: zero, false, no date, no text, no record. For a text, `width` is the
  // most bytes that setText and val_Assign will put in it; 0 sets no limit.
  explicit Value(ValueKind kind, size_t width = 0);

  // `kind` may be any that holds text; a FixedText takes the text's length as its width.
  static Value ofText(std::string_view text, ValueKind kind = ValueKind::Text);
  static Value ofName(std::string_view name) { return ofText(name, ValueKind::Name); }
  static Value ofDecimal(double number) { return {ValueKind::Decimal, Payload(number)}; }
  static Value ofFloat(double number) { return {ValueKind::Float, Payload(number)}; }
  static Value ofInteger(int32_t number) { return {ValueKind::Integer, Payload(number)}; }
  static Value ofSmallInt(int16_t number) { return {ValueKind::SmallInt, Payload(int32_t{number})}; }
  static Value ofDate(Date date) { return {ValueKind::Date, Payload(date)}; }
  static Value ofLogical(bool truth) { return {ValueKind::Logical, Payload(truth ? 1 : 0)}; }
  static Value ofRecord(ValueKind kind, std::shared_ptr<const ValueRecord> record) {
    return {kind, Payload(std::move(record))};
  }

  [[nodiscard]] ValueKind kind() const { return kind_; }
  [[nodiscard]] bool isText() const { return val_IsTextKind(kind_); }
  [[nodiscard]] bool isNumeric() const { return val_IsNumericKind(kind_); }
  [[nodiscard]] size_t width() const { return width_; }

  // The payload as it is stored, without conversion; on a value of another kind each gives its empty
  // result. The text is terminated, and valid until the value changes.
  [[nodiscard]] std::string_view text() const {
    const auto* text = std::get_if<std::string>(&payload_);
    return text != nullptr ? std::string_view(*text) : "";
  }
  // Of an Integer, SmallInt, Logical or Keyword.
  [[nodiscard]] int32_t integer() const { return payloadOr<int32_t>(0); }
  // Of any numeric kind or a Logical.
  [[nodiscard]] double number() const { return payloadOr<double>(integer()); }
  [[nodiscard]] bool logical() const { return integer() != 0; }
  [[nodiscard]] Date date() const { return payloadOr<Date>({}); }
  [[nodiscard]] const ValueRecord* record() const {
    const auto* record = std::get_if<std::shared_ptr<const ValueRecord>>(&payload_);
    return record != nullptr ? record->get() : nullptr;
  }

  // Replaces the text of a value that holds text, reusing its storage. The text is cut to the width,
  // and padded to it in a FixedText.
  void setText(std::string_view text);

 private:
  using Payload = std::variant<std::monostate, double, int32_t, Date, std::string, std::shared_ptr<const ValueRecord>>;

  Value(ValueKind kind, Payload&& payload) : kind_(kind), payload_(std::move(payload)) {}

  template <typename T>
  [[nodiscard]] T payloadOr(T otherwise) const {
    const T* held = std::get_if<T>(&payload_);
    return held != nullptr ? *held : otherwise;
  }

  ValueKind kind_ = ValueKind::None;
  uint32_t width_ = 0;
  Payload payload_;
};

// Empties the value, keeping its kind and width.
void val_Clear(Value& value);

// The bytes the value takes in a record.
size_t val_StorageSize(const Value& value);
// The default width of a column that shows the value. For a kind alone, pass Value(kind).
size_t val_DisplayWidth(const Value& value);

}  // namespace zeph
