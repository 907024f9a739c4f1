// What a database is described in: fields, indexes, values and errors.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zeph {

enum class AccessFieldType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Integer = 3,  // 16 bits
  Long = 4,     // 32 bits
  Currency = 5,
  Single = 6,
  Double = 7,
  Date = 8,
  Binary = 9,  // and every type that is none of the others
  Text = 10,
  Memo = 12,
};

struct AccessField {
  std::string name;
  AccessFieldType type = AccessFieldType::Binary;
  int size = 0;          // The most bytes that a Text holds; 0 for no limit.
  bool counter = false;  // A Long that the database fills with numbers it has never given before.
};

struct AccessIndex {
  bool unique = false;
  std::vector<std::string> fields;
};

// Null; a whole number for Boolean to Long and the ten-thousandths of a Currency; a double for Single, Double and the
// days since 30 December 1899 of a Date; the bytes of a Text.
using AccessValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One value for each field of a table.
using AccessRecord = std::vector<AccessValue>;

enum class AccessErrorCode : std::uint16_t {
  None = 0,
  EngineUnavailable = 1,
  Other = 3000,
  NoCurrentRecord = 3021,
  FileNotFound = 3024,
  WrongPassword = 3031,
  ValueDoesNotFit = 3163,
  UnknownFormat = 3343,
  NoSuchTable = 3376,
};

struct AccessError {
  AccessErrorCode code = AccessErrorCode::None;
  std::string description;
};

}  // namespace zeph
