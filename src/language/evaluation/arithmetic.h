// The operators that compute numbers, dates and texts. Integers wrap around in 32 bits.
#pragma once

#include <optional>

#include "frame/values/value.h"
#include "language/expressions/byte_code.h"

namespace zeph {

// `op` is one for which isArithmetic holds.
[[nodiscard]] std::optional<Value> eval_Arithmetic(Opcode op, const Value& left, const Value& right);

[[nodiscard]] std::optional<Value> eval_Negate(const Value& operand);

}  // namespace zeph
