/*
 * Empties column values and settles column names. A name can be checked and refused, repaired, or
 * repaired and kept apart from the names already taken, each step building on the one before. The
 * check and the repair share one test for reserved names, so a change to that test affects both.
 */
#include "tables/data/column_def.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/text/identifier.h"
#include "frame/text/number_parse.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"

namespace zeph {
namespace {

// Leaves room for the suffix that makes a name unique.
constexpr std::size_t kMaxStem = 25;

// "col7" and "COL12" are reserved, but "col" alone and "col7a" are not: at least one digit must
// follow, and nothing but digits.
bool isReserved(std::string_view name) {
  constexpr std::string_view kNumbered = "col";
  if (str_EqualNoCase(name.substr(0, kNumbered.size()), kNumbered)) {
    const std::string_view number = name.substr(kNumbered.size());
    if (!number.empty() && std::ranges::all_of(number, str_IsDigit)) return true;
  }
  return str_EqualNoCase(name, "Object") || str_EqualNoCase(name, "Obj") || str_EqualNoCase(name, "RowID");
}

}  // namespace

ColumnDef::ColumnDef(std::string_view name, ValueKind type, int width, int decimals)
    : name(name), type(type), width(width), decimals(decimals) {
  clearValue();
}

void ColumnDef::clearValue() {
  // Without the clamp, a negative width would turn into an enormous unsigned size.
  value = Value(type, val_IsTextKind(type) ? static_cast<std::size_t>(std::max(width, 0)) : 0);
}

bool tab_CheckColumnName(std::string_view name) {
  if (!lex_IsIdentifier(name)) return fail(msg::ColumnNameInvalid, name);
  if (isReserved(name)) return fail(msg::ColumnNameReserved, name);
  return true;
}

std::string tab_MakeColumnName(std::string_view name) {
  std::string repaired = lex_MakeIdentifier(name);
  // The underscore goes in before the cut, so it counts towards the length limit. "RowID" becomes
  // "_RowID".
  if (repaired.empty() || isReserved(repaired)) repaired.insert(0, "_");
  return std::string(str_Truncate(repaired, kMaxColumnName));
}

std::string tab_MakeColumnName(std::string_view name, std::vector<std::string>& namesInUse) {
  std::string unique = tab_MakeColumnName(name);
  const std::string stem(str_Truncate(unique, kMaxStem));
  const auto clashes = [&](const std::string& other) { return str_EqualNoCase(other, unique); };
  // The lambda holds `unique` by reference, so each pass tests the newest candidate. With "Name"
  // taken, "NAME" becomes "NAME_2".
  for (int suffix = 2; std::ranges::any_of(namesInUse, clashes); ++suffix) {
    unique = lex_MakeIdentifier(stem + '_' + std::to_string(suffix));
  }
  namesInUse.push_back(unique);
  return unique;
}

}  // namespace zeph
