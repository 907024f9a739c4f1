// The rows that take part in a theme, and their values.
#pragma once

#include <functional>

#include "themes/theme.h"

namespace zeph {

// Whether the row is in the theme's row list, or there is none.
[[nodiscard]] bool thm_HoldsRow(const ThemePart& part, RowId row);

// For the current row. A failure leaves no error, and gives a value of kind None.
[[nodiscard]] Value thm_Evaluate(const CompiledExpr& expr);

// The same as a number; nothing when it fails or is not finite.
[[nodiscard]] std::optional<double> thm_EvaluateNumber(const CompiledExpr& expr);

// Whether rows with the value are neither styled nor counted: the exclusion value or, without one, an empty date.
[[nodiscard]] bool thm_LeavesOut(const ThemePart& part, const Value& value);

// Whether the value can be an entry or shape the ranges. Those that cannot, but are not left out, belong to entry 0.
[[nodiscard]] bool thm_IsClassifiable(const ThemePart& part, const Value& value);

// Makes each of the theme's rows current in turn, and gives `visit` the row of its object. Fails when the table cannot
// be locked.
[[nodiscard]] bool thm_ForEachRow(const ThemePart& part, const std::function<void(RowId)>& visit);

// The same, but a table without any row fails too.
[[nodiscard]] bool thm_ForEachRowOfFilledTable(const ThemePart& part, const std::function<void(RowId)>& visit);

// Counts the rows of each of the sorted entries and in all, and shows the entries that have any.
[[nodiscard]] bool thm_CountValueRows(ThemePart& part);

// Gives each different value of the table an entry, in ascending order. The entries that exist keep their styles. Fails
// with more than ZEPH_MAX_THEME_VALUES, leaving entry 0 alone.
[[nodiscard]] bool thm_BuildValueList(ThemePart& part);

}  // namespace zeph
