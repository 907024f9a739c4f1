/*
 * Turns values into key bytes that sort correctly under a plain byte comparison, and back.
 * key_Init fixes a key's kind and length; after that, each new value is converted to that kind and
 * encoded into the same number of bytes. Numbers and dates are stored with the highest byte first,
 * and the sign bits of numbers are changed so that negative ones come first. key_Decode reverses
 * key_Encode, but a text comes back cut and normalised, not as the column holds it.
 */
#include "tables/index/key_value.h"

#include <algorithm>
#include <bit>

#include "frame/errors.h"
#include "frame/numeric.h"
#include "frame/text/collation.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"

namespace zeph {
namespace {

// Inverting the sign bit puts negative numbers before the others.
constexpr std::uint16_t kSign16 = 0x8000;
constexpr std::uint32_t kSign32 = 0x8000'0000;
constexpr std::uint64_t kSign64 = 0x8000'0000'0000'0000;

std::optional<std::size_t> keyLengthOf(ValueKind kind, std::size_t textLength) {
  switch (kind) {
    case ValueKind::Text:
    // The length has to fit the single byte of IndexSlot::keyLength, and a key has at least one
    // byte: 0 becomes 1, and 300 becomes 255.
    case ValueKind::RawBlock: return std::clamp<std::size_t>(textLength, 1, UINT8_MAX);
    case ValueKind::Decimal:
    case ValueKind::Float: return 8;
    case ValueKind::Integer:
    case ValueKind::Date: return 4;
    case ValueKind::SmallInt:
    case ValueKind::Logical: return 2;
    default: return std::nullopt;
  }
}

Value realOf(ValueKind kind, double number) {
  return kind == ValueKind::Decimal ? Value::ofDecimal(number) : Value::ofFloat(number);
}

std::optional<Value> convertForKey(const Value& value, ValueKind kind, std::size_t length, int decimals) {
  switch (kind) {
    // Cutting comes before trimming, because the cut can leave new blanks at the end: "ab   cd"
    // cut to 5 is "ab   ", which is then trimmed to "ab".
    case ValueKind::Text: return Value::ofText(cs_Normalise(str_TrimRight(str_Truncate(val_ToText(value), length))));
    case ValueKind::RawBlock: return Value::ofText(value.text().substr(0, length), kind);
    case ValueKind::Decimal:
    case ValueKind::Float:
      if (const auto number = val_ToFloat(value)) {
        const bool rounds = kind == ValueKind::Decimal && decimals != kGeneralDecimals;
        return realOf(kind, rounds ? util_RoundToDecimals(*number, decimals) : *number);
      }
      break;
    case ValueKind::Integer:
      if (const auto number = val_ToInt(value)) return Value::ofInteger(*number);
      break;
    case ValueKind::SmallInt:
      if (const auto number = val_ToInt(value)) return Value::ofSmallInt(static_cast<std::int16_t>(*number));
      break;
    case ValueKind::Date:
      if (const auto date = val_ToDate(value)) return Value::ofDate(*date);
      break;
    case ValueKind::Logical: return Value::ofLogical(val_TextToLogical(value));
    default: break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyValue> key_Init(ValueKind kind, std::size_t length) {
  const auto keyLength = keyLengthOf(kind, length);
  if (!keyLength) return fail(msg::KindNotIndexable, std::to_string(static_cast<int>(kind)));
  // The bytes do not encode the value yet; that takes key_SetFromColumn, key_Assign or key_Encode.
  return KeyValue{.value = Value(kind), .bytes = Bytes(*keyLength)};
}

bool key_SetFromColumn(KeyValue& key, const Value& value, int decimals) {
  const ValueKind kind = key.value.kind();
  // The result is built apart from the key, so `value` may be the key's own value.
  std::optional<Value> converted = convertForKey(value, kind, key.bytes.size(), decimals);
  key.value = converted ? std::move(*converted) : Value(kind);
  key_Encode(key);
  return converted.has_value();
}

bool key_Assign(KeyValue& key, const KeyValue& source) {
  if (key.value.kind() != source.value.kind()) return key_SetFromColumn(key, source.value);
  key.value = source.value;
  // Encoded anew instead of copying the bytes, as the two keys may differ in length.
  key_Encode(key);
  return true;
}

void key_Encode(KeyValue& key) {
  const Value& value = key.value;
  ByteWriter out(key.bytes);
  switch (value.kind()) {
    case ValueKind::Decimal:
    case ValueKind::Float: {
      const auto bits = std::bit_cast<std::uint64_t>(value.number());
      // Among negative numbers the larger magnitude has the larger bits, so all bits are inverted;
      // for the others only the sign bit is set. Thus -2.0 begins with 3F FF, -1.0 with 40 0F and
      // 1.0 with BF F0.
      out.writeBigEndian((bits & kSign64) != 0 ? ~bits : bits | kSign64);
      break;
    }
    // -1 becomes 7F FF FF FF, 0 becomes 80 00 00 00 and 1 becomes 80 00 00 01.
    case ValueKind::Integer: out.writeBigEndian(static_cast<std::uint32_t>(value.integer()) ^ kSign32); break;
    case ValueKind::SmallInt:
    case ValueKind::Logical: out.writeBigEndian(static_cast<std::uint16_t>(value.integer() ^ kSign16)); break;
    case ValueKind::Date:
      // Year 2024, month 3 and day 15 give 07 E8 03 0F, so the year decides before the month, and
      // the month before the day.
      out.writeBigEndian(value.date().year);
      out.u8(value.date().month);
      out.u8(value.date().day);
      break;
    default: out.text(value.text(), key.bytes.size());
  }
}

void key_Decode(KeyValue& key) {
  Value& value = key.value;
  ByteReader in(key.bytes);
  const auto next16 = [&] { return static_cast<std::int16_t>(in.readBigEndian<std::uint16_t>() ^ kSign16); };
  switch (value.kind()) {
    case ValueKind::Decimal:
    case ValueKind::Float: {
      const auto bits = in.readBigEndian<std::uint64_t>();
      // In the key a set top bit marks a number that was not negative, the reverse of its meaning
      // in a double.
      value = realOf(value.kind(), std::bit_cast<double>((bits & kSign64) != 0 ? bits ^ kSign64 : ~bits));
      break;
    }
    case ValueKind::Integer:
      value = Value::ofInteger(static_cast<std::int32_t>(in.readBigEndian<std::uint32_t>() ^ kSign32));
      break;
    case ValueKind::SmallInt: value = Value::ofSmallInt(next16()); break;
    case ValueKind::Logical: value = Value::ofLogical(next16() != 0); break;
    // The braces make the three reads run from left to right, which ordinary function arguments
    // would not guarantee.
    case ValueKind::Date: value = Value::ofDate({in.readBigEndian<std::int16_t>(), in.u8(), in.u8()}); break;
    case ValueKind::Text: value.setText(in.text(key.bytes.size())); break;
    // A block comes back at the full length of the key, even if it was shorter when it was
    // encoded.
    case ValueKind::RawBlock: value.setText(asText(key.bytes)); break;
    default: break;
  }
}

}  // namespace zeph
