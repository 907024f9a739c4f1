// Metadata: a tree of named keys with text values, as tables and geosets carry it.
//
// A path begins with a backslash and names one node per level, in any case: "\DDMap\HierarchyManager". It is at most
// 239 bytes long. Children stay in the order in which they were made.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zeph {

// To enumerate: for (const KeyNode* key = meta_FirstChild(tree, path); key; key = key->next.get()).
struct KeyNode {
  KeyNode() = default;
  KeyNode(KeyNode&&) = default;
  KeyNode& operator=(KeyNode&&) = default;
  ~KeyNode();

  // The value as it was set: its stored lines, joined without anything between them.
  std::string text() const;

  std::string name;
  std::string value;  // As stored, with line feeds between its lines; empty for none.
  std::unique_ptr<KeyNode> firstChild;
  std::unique_ptr<KeyNode> next;
};

// A tree is its root.
using KeyTree = KeyNode;

inline constexpr std::size_t kMaxKeyPath = 239;
inline constexpr std::size_t kMaxValueLine = 239;

inline constexpr std::string_view kIsReadOnlyKey = "\\IsReadOnly";

inline bool meta_IsEmpty(const KeyTree& tree) { return !tree.firstChild && !tree.next; }

// Whether the path begins with a backslash and is not too long.
bool meta_IsKeyPath(std::string_view path);

// Null when there is no such key.
KeyNode* meta_FindKey(KeyTree& tree, std::string_view path);
const KeyNode* meta_FindKey(const KeyTree& tree, std::string_view path);
// A lone backslash names the root.
const KeyNode* meta_FirstChild(const KeyTree& tree, std::string_view path);

// The text of a key; nothing when there is no such key.
std::optional<std::string> meta_GetValue(const KeyTree& tree, std::string_view path);

// The key of a path, made along with those above it where they are missing. Null for a path that is not valid, names
// the root or holds a line end.
KeyNode* meta_MakeKey(KeyTree& tree, std::string_view path);

// Makes the key and gives it the first 239 bytes of the value. Fails, without a message, for a path that meta_MakeKey
// refuses or a value with a carriage return, which could not be read back.
bool meta_SetValue(KeyTree& tree, std::string_view path, std::string_view value);
// Adds a line of at most 239 bytes to the value of an existing key, as long as the whole stays below 32767.
bool meta_AppendValue(KeyTree& tree, std::string_view path, std::string_view piece);
// Sets a value of any length up to that limit, cut into lines. Fails with MetadataNotStorable for a line end in the
// value or a quote or line end in the path, and without a message for "\IsReadOnly".
bool meta_SetLongValue(KeyTree& tree, std::string_view path, std::string_view value);

// Takes a key and all below it out of the tree; null when there is no such key. The result is a tree in its turn.
std::unique_ptr<KeyNode> meta_DetachKey(KeyTree& tree, std::string_view path);
// False only for a path that is not valid.
bool meta_DeleteKey(KeyTree& tree, std::string_view path);

// A table that has any metadata is read-only unless "\IsReadOnly" says "FALSE".
bool meta_IsReadOnly(const KeyTree& tree);
// These hold when their key has any value but "FALSE".
bool meta_IsSeamless(const KeyTree& tree);
bool meta_IsDrilldown(const KeyTree& tree);

}  // namespace zeph
