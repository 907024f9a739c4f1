/*
 * Finds, creates, changes and removes keys in a tree where a node owns its first child and its
 * next sibling. Paths are split at backslashes and names matched ignoring case. Lookups go through
 * linkToChild, which returns the owning pointer itself, so one search serves reading, adding at
 * the end and unlinking. Long values are stored cut into lines, which text() joins again.
 */
#include "tables/metadata/key_tree.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"

namespace zeph {
namespace {

constexpr std::string_view kSeparator = "\\";
constexpr std::string_view kLineEnds = "\r\n";
constexpr std::size_t kMaxValueLength = 32766;
// The text form numbers the further lines of a value with at most four digits.
constexpr std::ptrdiff_t kMaxFurtherLines = 9999;
// So that a quoted piece stays within 239 bytes, which is all that some readers keep.
constexpr std::size_t kMaxQuotedPiece = 236;

bool holdsAnyOf(std::string_view text, std::string_view set) { return str_FindAnyOf(text, set) != kNotFound; }

// The link that leads to the child of that name, or else the empty one after the last child.
template <class Node>
auto& linkToChild(Node& parent, std::string_view name) {
  auto* link = &parent.firstChild;
  while (*link && !str_EqualNoCase((*link)->name, name)) link = &(*link)->next;
  return *link;
}

// The link that leads to a key; null when there is no such key.
template <class Node>
auto linkToKey(Node& tree, std::string_view path) {
  decltype(&tree.firstChild) link = nullptr;
  if (!meta_IsKeyPath(path)) return link;

  Node* node = &tree;
  while (const auto name = str_NextToken(path, kSeparator)) {
    link = &linkToChild(*node, *name);
    node = link->get();
    // Callers take a link that is not null to lead to a key, so the empty link of a missing child
    // must not get out.
    if (!node) return link = nullptr;
  }
  return link;
}

// Breaks the value before the character that would take a piece past 236, counting a quote as two
// and never splitting a character. After 235 plain letters a quote would make 237, so it starts
// the next line.
std::string cutIntoLines(std::string_view value) {
  std::string lines;
  std::size_t quotedLength = 0;
  for (std::size_t at = 0; at < value.size();) {
    const std::string_view character = value.substr(at, str_NextChar(value, at) - at);
    const std::size_t length = character == "\"" ? 2 : character.size();
    if (quotedLength + length > kMaxQuotedPiece) {
      lines += '\n';
      quotedLength = 0;
    }
    lines += character;
    quotedLength += length;
    at += character.size();
  }
  return lines;
}

// Off when the key is missing, empty or FALSE in whatever case; other values, even 0, turn it on.
bool isSet(const KeyTree& tree, std::string_view path) {
  const std::string value = meta_GetValue(tree, path).value_or("");
  return !value.empty() && !str_EqualNoCase(value, "FALSE");
}

}  // namespace

// One sibling at a time: a long list would otherwise be destroyed by recursion as deep.
KeyNode::~KeyNode() {
  while (next) next = std::move(next->next);
}

std::string KeyNode::text() const {
  std::string joined = value;
  std::erase(joined, '\n');
  return joined;
}

bool meta_IsKeyPath(std::string_view path) { return path.starts_with(kSeparator) && path.size() <= kMaxKeyPath; }

KeyNode* meta_FindKey(KeyTree& tree, std::string_view path) {
  const auto* link = linkToKey(tree, path);
  return link ? link->get() : nullptr;
}

const KeyNode* meta_FindKey(const KeyTree& tree, std::string_view path) {
  const auto* link = linkToKey(tree, path);
  return link ? link->get() : nullptr;
}

const KeyNode* meta_FirstChild(const KeyTree& tree, std::string_view path) {
  // The root hangs from no link, so linkToKey cannot find it.
  const KeyNode* parent = path == kSeparator ? &tree : meta_FindKey(tree, path);
  return parent ? parent->firstChild.get() : nullptr;
}

std::optional<std::string> meta_GetValue(const KeyTree& tree, std::string_view path) {
  const KeyNode* key = meta_FindKey(tree, path);
  if (!key) return std::nullopt;
  return key->text();
}

KeyNode* meta_MakeKey(KeyTree& tree, std::string_view path) {
  // Refused before the walk, so that a bad path leaves no half-made parents behind.
  if (!meta_IsKeyPath(path) || holdsAnyOf(path, kLineEnds)) return nullptr;

  KeyNode* node = &tree;
  while (const auto name = str_NextToken(path, kSeparator)) {
    std::unique_ptr<KeyNode>& child = linkToChild(*node, *name);
    if (!child) {
      child = std::make_unique<KeyNode>();
      child->name = *name;
    }
    node = child.get();
  }
  return node == &tree ? nullptr : node;
}

bool meta_SetValue(KeyTree& tree, std::string_view path, std::string_view value) {
  value = str_Truncate(value, kMaxValueLine);
  // The value is checked first, so a refused one creates no key.
  KeyNode* key = holdsAnyOf(value, "\r") ? nullptr : meta_MakeKey(tree, path);
  if (key) key->value = value;
  return key != nullptr;
}

bool meta_AppendValue(KeyTree& tree, std::string_view path, std::string_view piece) {
  piece = str_Truncate(piece, kMaxValueLine);
  KeyNode* key = meta_FindKey(tree, path);
  if (!key || holdsAnyOf(piece, "\r") || key->value.size() + 1 + piece.size() > kMaxValueLength) return false;
  // The append adds a break of its own, hence the >=: 9998 breaks in both together pass and become
  // 9999, while 9999 are refused.
  if (std::ranges::count(key->value, '\n') + std::ranges::count(piece, '\n') >= kMaxFurtherLines) return false;
  key->value.append("\n").append(piece);
  return true;
}

bool meta_SetLongValue(KeyTree& tree, std::string_view path, std::string_view value) {
  if (holdsAnyOf(path, "\"\r\n") || holdsAnyOf(value, kLineEnds)) return fail(msg::MetadataNotStorable);
  if (str_EqualNoCase(path, kIsReadOnlyKey)) return false;

  std::string lines = cutIntoLines(value);
  // Measured after cutting, so the added breaks count towards the limit, and before the key is
  // made.
  KeyNode* key = lines.size() <= kMaxValueLength ? meta_MakeKey(tree, path) : nullptr;
  if (key) key->value = std::move(lines);
  return key != nullptr;
}

std::unique_ptr<KeyNode> meta_DetachKey(KeyTree& tree, std::string_view path) {
  std::unique_ptr<KeyNode>* link = linkToKey(tree, path);
  if (!link) return nullptr;
  // The later siblings go to the link that the key hung from; left in key->next, they would leave
  // the tree with it. Its children stay with it.
  std::unique_ptr<KeyNode> key = std::move(*link);
  *link = std::move(key->next);
  return key;
}

bool meta_DeleteKey(KeyTree& tree, std::string_view path) {
  // The detached key is destroyed here with its children. A well-formed path gives true even when
  // no key was there.
  meta_DetachKey(tree, path);
  return meta_IsKeyPath(path);
}

bool meta_IsReadOnly(const KeyTree& tree) {
  // Unlike in isSet, a missing key counts as yes: a tree with other keys but not this one is
  // read-only, while an empty tree is not.
  return !meta_IsEmpty(tree) && !str_EqualNoCase(meta_GetValue(tree, kIsReadOnlyKey).value_or(""), "FALSE");
}

bool meta_IsSeamless(const KeyTree& tree) { return isSet(tree, "\\IsSeamless"); }

bool meta_IsDrilldown(const KeyTree& tree) { return isSet(tree, "\\IsDrilldown"); }

}  // namespace zeph
