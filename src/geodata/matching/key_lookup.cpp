#include "geodata/matching/key_lookup.h"

namespace zeph {

std::optional<RowId> idx_FindText(IndexFile& index, IndexEntry& entry, std::string_view text, int decimals) {
  constexpr std::size_t kWidestKey = 255;
  const ValueKind kind = entry.key.value.kind();
  const Value value = val_FromField(text, kind, kWidestKey, decimals);

  // Such a text reads as the empty value, and would find whatever row has that.
  if (val_IsNumericKind(kind) && value.number() == 0 && str_ToDouble(text) != 0) return std::nullopt;
  if (kind == ValueKind::Date && value.date() == Date{}) return std::nullopt;

  std::optional<KeyValue> key = key_Init(kind, kWidestKey);
  if (!key || !key_SetFromColumn(*key, value, decimals) || !idx_FindKey(index, entry, *key)) return std::nullopt;
  return key->row;
}

}  // namespace zeph
