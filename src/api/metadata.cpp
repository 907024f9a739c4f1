/*
 * Exports for trees of keys and values. A handle is the address of a KeyTree, which belongs either
 * to the host, through hostTrees, or to an open table. findTree compares the handle with both
 * groups without reading through it, so an unknown one counts as no tree. CVMetadataNew and
 * CVMetadataDetachKey make trees for the host, which CVMetadataFree ends; CVGetTableMetadata lends
 * the tree of a table.
 */
#include "zeph/metadata.h"

#include <memory>
#include <unordered_map>

#include "api/arguments.h"
#include "api/guard.h"
#include "tables/metadata/metadata_text.h"
#include "tables/registry/registry.h"

using namespace zeph;

namespace {

// The trees that are the host's to free.
struct HostTrees {
  // Keyed by the tree's own address, which stays the same as the map grows, because the trees are
  // held by pointer.
  std::unordered_map<ZephKeyTree, std::unique_ptr<KeyTree>> owned;
};

HostTrees hostTrees;

ZephKeyTree toHandle(KeyTree* tree) { return reinterpret_cast<ZephKeyTree>(tree); }

ZephKeyTree handOver(std::unique_ptr<KeyTree> tree) {
  // Taken before the move, which leaves tree null. A null tree is not entered and gives a null
  // handle.
  ZephKeyTree handle = toHandle(tree.get());
  if (handle) hostTrees.owned.emplace(handle, std::move(tree));
  return handle;
}

// Null unless the tree is the host's or that of an open table.
KeyTree* findTree(ZephKeyTree handle) {
  if (const auto found = hostTrees.owned.find(handle); found != hostTrees.owned.end()) return found->second.get();
  // A table's tree is found only while its table is among the open ones, so the handle stops
  // working once the table is gone from there.
  for (const auto& table : tab_OpenTables()) {
    for (const auto& base : table->bases) {
      if (toHandle(&base->metadata) == handle) return &base->metadata;
    }
  }
  return nullptr;
}

// Null too for a path that is not valid.
KeyTree* findTree(ZephKeyTree handle, const char* path) {
  return path && meta_IsKeyPath(path) ? findTree(handle) : nullptr;
}

int32_t copyValue(const KeyNode& key, char* buffer, int32_t size) {
  copyToHost(key.text(), buffer, size);
  // The length is that of the whole value, whatever the size: a value of 10 characters with a size
  // of 4 answers 10. Without a buffer the answer is 0, so a null buffer cannot be used to ask for
  // the length.
  return buffer ? static_cast<int32_t>(key.value.size()) : 0;
}

}  // namespace

ZephKeyTree CVMetadataNew(void) {
  return guarded([] { return handOver(std::make_unique<KeyTree>()); });
}

void CVMetadataFree(ZephKeyTree tree) {
  // The handle of a table's tree is not in owned, so passing one here leaves that tree alone.
  guarded([&] { hostTrees.owned.erase(tree); });
}

ZephKeyTree CVGetTableMetadata(ZephTable table) {
  return guarded([&]() -> ZephKeyTree {
    const TableRef found = tab_FindByAddress(table);
    if (!found) return fail(msg::InvalidHandle, "table");
    return toHandle(meta_TreeOfTable(*found));
  });
}

ZephBool CVMetadataIsEmpty(ZephKeyTree tree) {
  return guarded([&] {
    const KeyTree* found = findTree(tree);
    // An unknown handle counts as empty, so true does not show that the tree exists.
    return !found || meta_IsEmpty(*found);
  });
}

ZephBool CVMetadataSetValue(ZephKeyTree tree, const char* path, const char* value) {
  return guarded([&] {
    KeyTree* found = findTree(tree, path);
    // A null value makes the key without setting a value; an empty string goes through
    // meta_SetValue.
    return found && (value ? meta_SetValue(*found, path, value) : meta_MakeKey(*found, path) != nullptr);
  });
}

int32_t CVMetadataGetValue(ZephKeyTree tree, const char* path, char* buffer, int32_t size) {
  return guarded([&]() -> int32_t {
    const KeyTree* found = findTree(tree, path);
    // An unknown tree or a bad path answers 0, as an empty value does. ZEPH_NO_KEY means that the
    // tree was found but the key was not.
    if (!found) return 0;
    const KeyNode* key = meta_FindKey(*found, path);
    return key ? copyValue(*key, buffer, size) : ZEPH_NO_KEY;
  });
}

ZephBool CVMetadataDeleteKey(ZephKeyTree tree, const char* path) {
  return guarded([&] {
    KeyTree* found = findTree(tree, path);
    return found && meta_DeleteKey(*found, path);
  });
}

ZephKeyTree CVMetadataDetachKey(ZephKeyTree tree, const char* path) {
  return guarded([&] {
    KeyTree* found = findTree(tree, path);
    // The detached part becomes a host tree of its own, to be ended with CVMetadataFree.
    return found ? handOver(meta_DetachKey(*found, path)) : nullptr;
  });
}

// The enumerator holds the bare address of the next key, so that key must stay in place until
// CVMetadataNextKey has read it.
ZephBool CVMetadataFirstKey(ZephKeyTree tree, const char* path, ZephKeyEnumerator* enumerator) {
  return guarded([&] {
    if (!given(enumerator, "enumerator")) return false;
    const KeyTree* found = findTree(tree, path);
    *enumerator = found ? reinterpret_cast<ZephKeyEnumerator>(meta_FirstChild(*found, path)) : nullptr;
    return *enumerator != nullptr;
  });
}

int32_t CVMetadataNextKey(ZephKeyEnumerator* enumerator, char* name, int32_t nameSize, char* value, int32_t valueSize) {
  return guardedOr(int32_t{ZEPH_NO_KEY}, [&]() -> int32_t {
    if (!enumerator || !*enumerator) return ZEPH_NO_KEY;
    // The enumerator moves on before the texts are copied. At the last key it becomes null, and
    // the following call answers ZEPH_NO_KEY. A key with an empty value answers 0, so a loop has
    // to end on ZEPH_NO_KEY and not on 0.
    const auto& key = *reinterpret_cast<const KeyNode*>(*enumerator);
    *enumerator = reinterpret_cast<ZephKeyEnumerator>(key.next.get());
    copyToHost(key.name, name, nameSize);
    return copyValue(key, value, valueSize);
  });
}

ZephBool CVMetadataRead(ZephKeyTree tree, int32_t file, const char* prefix) {
  return guarded([&] {
    KeyTree* found = findTree(tree);
    return given(found, "tree") &&
           meta_Load(*found, FileHandle{file}, MetadataStart::SkipToHeader, textOrEmpty(prefix));
  });
}

void CVMetadataWrite(ZephKeyTree tree, int32_t file, const char* prefix) {
  guarded([&] {
    const KeyTree* found = findTree(tree);
    return given(found, "tree") && meta_Save(*found, FileHandle{file}, textOrEmpty(prefix));
  });
}
