// Comparison of values.
//
// Dates compare with dates and with texts that read as dates, numbers with numbers, texts with texts
// in the sort order, and a logical with anything. Any other pair gives nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/ordering.h"
#include "frame/values/value.h"

namespace zeph {

// Whether a pair that does not compare is recorded as an error.
enum class OnMismatch : uint8_t { Silent, Report };

bool val_KindsCompare(ValueKind a, ValueKind b, OnMismatch onMismatch = OnMismatch::Silent);

std::optional<Ordering> val_Compare(const Value& a, const Value& b, OnMismatch onMismatch = OnMismatch::Silent);

// Unlike val_Compare, this takes two texts as equal only when they are byte for byte.
bool val_Equal(const Value& a, const Value& b);

// An entry is the value of an index key, whose text is already normalised.
std::optional<Ordering> val_CompareToEntry(const Value& value, const Value& entry,
                                           OnMismatch onMismatch = OnMismatch::Silent);
std::optional<Ordering> val_CompareEntries(const Value& first, const Value& second,
                                           OnMismatch onMismatch = OnMismatch::Silent);

}  // namespace zeph
