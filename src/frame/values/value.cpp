/*
 * Gives a value its first payload, replaces its text, and measures what it takes when stored or
 * shown. The constructor and ofText turn the borrowed kinds into the owning ones. In a FixedText
 * the text is kept exactly as long as the width, so both size functions agree on it.
 */
#include "frame/values/value.h"

#include "frame/text/strings.h"

namespace zeph {
namespace {

constexpr size_t kObjectWidth = 25;

ValueKind ownedKind(ValueKind kind) {
  if (kind == ValueKind::BorrowedText) return ValueKind::Text;
  return kind == ValueKind::BorrowedName ? ValueKind::Name : kind;
}

}  // namespace

Value::Value(ValueKind kind, size_t width) : kind_(ownedKind(kind)), width_(static_cast<uint32_t>(width)) {
  // Blanks fill a FixedText from the start; the other kinds begin without a payload, and the
  // accessors then give their empty results.
  if (kind == ValueKind::FixedText) payload_ = std::string(width, ' ');
}

Value Value::ofText(std::string_view text, ValueKind kind) {
  // This constructor leaves the width at 0, which is no limit for a Text. A FixedText needs one:
  // "ab" gets width 2, and a later "abc" is cut to "ab".
  Value value(ownedKind(kind), Payload(std::string(text)));
  if (kind == ValueKind::FixedText) value.width_ = static_cast<uint32_t>(text.size());
  return value;
}

void Value::setText(std::string_view text) {
  if (width_ > 0 || kind_ == ValueKind::FixedText) text = str_Truncate(text, width_);
  auto* stored = std::get_if<std::string>(&payload_);
  // A Text that was made empty holds no string yet, so one is put in place first.
  if (stored == nullptr) stored = &payload_.emplace<std::string>();
  stored->assign(text);
  if (kind_ == ValueKind::FixedText) stored->resize(width_, ' ');
}

void val_Clear(Value& value) { value = Value(value.kind(), value.width()); }

size_t val_StorageSize(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Text:
    // One byte more than the text: "abc" takes 4.
    case ValueKind::Name: return value.text().size() + 1;
    case ValueKind::FixedText: return value.width();
    case ValueKind::Decimal:
    case ValueKind::Float: return 8;
    case ValueKind::Integer:
    case ValueKind::Date: return 4;
    case ValueKind::SmallInt: return 2;
    case ValueKind::Logical: return 1;
    case ValueKind::RowObject:
    case ValueKind::Object: return kObjectWidth;
    default: return 0;
  }
}

size_t val_DisplayWidth(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Text:
    case ValueKind::Name:
    case ValueKind::FixedText: return value.text().size();
    case ValueKind::Decimal: return 20;
    case ValueKind::Float: return 27;
    case ValueKind::Integer: return 17;
    case ValueKind::SmallInt: return 8;
    case ValueKind::Date: return 10;
    case ValueKind::Logical: return 1;
    case ValueKind::Memo: return 4;
    case ValueKind::RowObject:
    case ValueKind::Object: return kObjectWidth;
    case ValueKind::Pen:
    case ValueKind::Brush:
    case ValueKind::Symbol:
    case ValueKind::Font: return 255;
    default: return 0;
  }
}

}  // namespace zeph
