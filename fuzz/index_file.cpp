// The input is an index file. Its first two indexes are walked, searched, edited and dropped.
#include "tables/index/index_file.h"

#include <vector>

#include "support/fuzz.h"
#include "support/temp_folder.h"

namespace zeph {
namespace {

void exercise(IndexFile& index, IndexEntry& entry) {
  std::vector<KeyValue> keys;
  for (idx_Rewind(entry); idx_NextKey(index, entry);) {
    // Only the first 40 keys are kept for the edits, but the walk still goes on to the end of the
    // index.
    if (keys.size() < 40) keys.push_back(entry.key);
  }
  for (idx_WindToEnd(entry); idx_PrevDistinctKey(index, entry);) {
  }

  // A key is inserted again only where the search for it succeeds.
  for (KeyValue key : keys) static_cast<void>(idx_FindAfterKey(index, entry, key) && idx_InsertKey(index, entry, key));
  for (KeyValue key : keys) {
    // The first deletion is tried without a search before it, the second only once the key has
    // been found again.
    static_cast<void>(idx_DeleteKey(index, entry, key));
    static_cast<void>(idx_FindKey(index, entry, key) && idx_DeleteKey(index, entry, key));
  }
}

}  // namespace

void fuzz(ByteSpan input) {
  const test::TempFolder folder;
  const std::unique_ptr<IndexFile> index = idx_OpenByPath(folder.write("t.IND", asText(input)));
  if (!index) return;

  // Held until the function returns, and released before `index` because it is declared later.
  const IndexUse use = idx_Use(*index, FileMode::ReadWrite);
  for (const int number : {1, 2}) {
    if (auto entry = idx_AddKeyIndex(*index, number, ValueKind::RawBlock, 128, false)) {
      exercise(*index, *entry);
      idx_DropIndex(*index, *entry);
      // Runs after the drop, so index number 2 is opened in a file that the first round has
      // already changed.
      static_cast<void>(idx_DefineIndex(*index, ValueKind::Integer, 0, false));
    }
  }
}

}  // namespace zeph
