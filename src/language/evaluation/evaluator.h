// Runs byte code against the current rows of the tables it refers to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "frame/values/value.h"
#include "language/expressions/byte_code.h"

namespace zeph {

// An expression that needs more pending values than this fails with ExpressionTooComplex.
inline constexpr std::size_t kEvaluationStackSize = 50;

// An empty expression gives true. Evaluations may nest, and allocate only for texts.
[[nodiscard]] std::optional<Value> eval_Evaluate(const CompiledExpr& expr);

// Evaluates a condition; one that fails counts as false.
bool eval_IsTrue(const CompiledExpr& condition);

// The result in the user's number and date format. Nothing for a missing expression, a failure or an empty text.
[[nodiscard]] std::optional<std::string> eval_EvaluateToText(const CompiledExpr& expr);

}  // namespace zeph
