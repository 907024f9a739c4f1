#include "tables/access/row_id_file.h"

#include <algorithm>
#include <iterator>

namespace zeph {
namespace {

constexpr std::int64_t kEntrySize = 4;

}  // namespace

bool RowIdFile::load(std::span<const std::int32_t> keys) {
  const auto bytes = use_ == Use::Unused ? Bytes() : file_ReadAll(file_);
  if (!bytes) return false;
  keys_.clear();
  for (ByteReader in(*bytes); in.remaining() >= kEntrySize;) keys_.push_back(in.i32());

  std::vector<std::int32_t> known = keys_;
  std::ranges::sort(known);
  std::vector<std::int32_t> adopted;
  std::ranges::set_difference(keys, known, std::back_inserter(adopted));
  return adopted.empty() || setKeys(rowCount() + 1, adopted);
}

bool RowIdFile::truncate(RowId count) {
  keys_.resize(count);
  if (use_ != Use::ReadWrite) return true;
  OpenFile writing(file_, FileMode::ReadWrite);
  return writing && file_SetSize(file_, count * kEntrySize) && writing.close();
}

bool RowIdFile::setKeys(RowId firstRow, std::span<const std::int32_t> keys) {
  if (firstRow < 1) return false;
  const std::size_t first = firstRow - 1;
  if (use_ == Use::ReadWrite) {
    Bytes bytes;
    ByteWriter out = ByteWriter::appendingTo(bytes);
    for (const std::int32_t key : keys) out.i32(key);
    OpenFile writing(file_, FileMode::ReadWrite);
    if (!writing || !file_WriteAt(file_, (firstRow - 1) * kEntrySize, bytes) || !writing.close()) return false;
  }
  keys_.resize(std::max(keys_.size(), first + keys.size()), kNoKey);
  std::ranges::copy(keys, keys_.begin() + firstRow - 1);
  return true;
}

}  // namespace zeph
