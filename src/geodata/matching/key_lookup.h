#pragma once

#include <optional>
#include <string_view>

#include "frame/values/convert.h"
#include "tables/index/index_file.h"

namespace zeph {

// Moves to the first entry with the value that a text stands for, and gives its row. The index file must be in use. A
// text that is longer than the index's keys, or is no number or date where those are wanted, is not found.
std::optional<RowId> idx_FindText(IndexFile& index, IndexEntry& entry, std::string_view text,
                                  int decimals = kGeneralDecimals);

}  // namespace zeph
