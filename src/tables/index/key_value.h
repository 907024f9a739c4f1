// A value together with its key bytes, whose order as unsigned bytes is the order of the values.
#pragma once

#include <cstddef>
#include <optional>

#include "frame/row_id_list.h"
#include "frame/values/convert.h"
#include "frame/values/value.h"
#include "platform/byte_io.h"

namespace zeph {

struct KeyValue {
  Value value;    // Its kind is the kind of the key. A text is normalised (see key_SetFromColumn).
  Bytes bytes;    // As many as the key is long. The index operations keep them up to date.
  RowId row = 0;  // The row to insert or delete, or the one last found; 0 for none.
};

// An empty key. `length` counts for Text and RawBlock only. Any kind but those, the numbers, Date and Logical fails
// with KindNotIndexable.
[[nodiscard]] std::optional<KeyValue> key_Init(ValueKind kind, std::size_t length);

// Gives the key a value, converted to its kind. A text is cut to the key's length, loses its trailing blanks and is
// normalised, so that keys follow the sort order; a Decimal is rounded to `decimals`. When the value does not convert,
// the key is left empty.
bool key_SetFromColumn(KeyValue& key, const Value& value, int decimals = kGeneralDecimals);

// Gives the key the value of another, converted when the kinds differ. The row is not copied.
bool key_Assign(KeyValue& key, const KeyValue& source);

// From the value to the bytes, and back.
void key_Encode(KeyValue& key);
void key_Decode(KeyValue& key);

}  // namespace zeph
