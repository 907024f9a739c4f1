// The input is a text file with a metadata block. Whatever is loaded must survive saving and loading.
#include "frame/files/file.h"
#include "support/fuzz.h"
#include "support/temp_folder.h"
#include "tables/metadata/metadata_text.h"

namespace zeph {
namespace {

bool haveSameKeys(const KeyNode& first, const KeyNode& second) {
  const KeyNode* a = first.firstChild.get();
  const KeyNode* b = second.firstChild.get();
  for (; a && b; a = a->next.get(), b = b->next.get()) {
    if (a->name != b->name || a->value != b->value || !haveSameKeys(*a, *b)) return false;
  }
  return !a && !b;
}

}  // namespace

void fuzz(ByteSpan input) {
  const test::TempFolder folder;
  const File file = file_Register(folder.write("t.TAB", asText(input)), FileType::Table);
  KeyTree tree;
  static_cast<void>(meta_LoadFile(tree, file));

  OpenFile open(file, FileMode::Create, FileUse::Stream);
  fuzzRequire(meta_Save(tree, file) && open.close(), "the tree is saved");
  KeyTree again;
  fuzzRequire(meta_LoadFile(again, file) && haveSameKeys(tree, again), "the saved tree loads as it was");
}

}  // namespace zeph
