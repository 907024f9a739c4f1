// How a value says that the host had none to give.
#pragma once

#include "frame/values/value.h"

namespace zeph {

[[nodiscard]] inline Value api_NullValue(bool isNumber) {
  return isNumber ? Value::ofDecimal(kNoNumber) : Value::ofText("");
}

[[nodiscard]] inline bool api_IsNullValue(const Value& value) {
  return value.isText() ? value.text().empty() : value.number() == kNoNumber;
}

}  // namespace zeph
