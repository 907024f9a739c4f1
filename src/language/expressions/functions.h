// The vocabulary of built-in functions. None can be compiled or evaluated; a call can only be written as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "frame/values/value.h"

namespace zeph {

struct BuiltInFunction {
  std::string_view name;
  ValueKind result;  // None when it is not fixed.
};

std::optional<BuiltInFunction> expr_FindFunction(std::size_t number);

}  // namespace zeph
