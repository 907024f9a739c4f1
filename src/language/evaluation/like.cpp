#include "language/evaluation/like.h"

#include <cstdint>

#include "frame/errors.h"
#include "frame/text/collation.h"
#include "frame/text/strings.h"
#include "messages/language.h"

namespace zeph {
namespace {

// A byte's weight in the sort order, or both bytes of a two-byte character.
using Character = std::uint32_t;

// A place in a text that yields its characters normalised.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text), weights_(&cs_NormalisationTable()) {}

  bool atEnd() const { return rest_.empty(); }

  Character take() {
    const auto first = static_cast<std::uint8_t>(rest_[0]);
    const std::size_t length = str_NextChar(rest_, 0);
    const Character taken = length == 1 ? (*weights_)[first] : first << 8 | static_cast<std::uint8_t>(rest_[1]);
    rest_.remove_prefix(length);
    return taken;
  }

 private:
  std::string_view rest_;
  const ByteTable* weights_;
};

enum class ItemKind { Literal, AnyCharacter, AnyRun, End, BadEscape };

struct PatternItem {
  ItemKind kind;
  Character literal = 0;
};

// The characters with a meaning, normalised like the pattern.
class Wildcards {
 public:
  explicit Wildcards(std::string_view escape) : hasEscape_(!escape.empty()) {
    if (hasEscape_) escape_ = Cursor(escape).take();
  }

  PatternItem takeItem(Cursor& pattern) const {
    if (pattern.atEnd()) return {ItemKind::End};
    const Character c = pattern.take();
    if (hasEscape_ && c == escape_) {
      if (pattern.atEnd()) return {ItemKind::BadEscape};
      const Character next = pattern.take();
      return {next == percent_ || next == underscore_ || next == escape_ ? ItemKind::Literal : ItemKind::BadEscape,
              next};
    }
    if (c == percent_) return {ItemKind::AnyRun};
    return {c == underscore_ ? ItemKind::AnyCharacter : ItemKind::Literal, c};
  }

  bool matchesEmptyText(Cursor pattern) const {
    while (!pattern.atEnd()) {
      if (pattern.take() != percent_) return false;
    }
    return true;
  }

 private:
  Character percent_ = Cursor("%").take();
  Character underscore_ = Cursor("_").take();
  Character escape_ = 0;
  bool hasEscape_;
};

// Only the latest "%" ever has to take more: whatever an earlier one could absorb, it can too. So the time is at most
// the product of the two lengths.
std::optional<bool> like_Match(Cursor text, Cursor pattern, const Wildcards& wildcards) {
  bool inRun = false;
  Cursor textAfterRun = text;
  Cursor patternAfterRun = pattern;
  for (;;) {
    const PatternItem item = wildcards.takeItem(pattern);
    switch (item.kind) {
      case ItemKind::BadEscape: err_Push(Severity::Error, msg::BadEscapeSequence); return std::nullopt;
      case ItemKind::AnyRun:
        inRun = true;
        textAfterRun = text;
        patternAfterRun = pattern;
        if (text.atEnd()) return wildcards.matchesEmptyText(pattern);
        continue;
      case ItemKind::End:
        if (text.atEnd()) return true;
        break;
      case ItemKind::AnyCharacter:
      case ItemKind::Literal:
        if (!text.atEnd() && (text.take() == item.literal || item.kind == ItemKind::AnyCharacter)) continue;
        break;
    }

    if (!inRun) return false;
    textAfterRun.take();
    text = textAfterRun;
    pattern = patternAfterRun;
    if (text.atEnd()) return wildcards.matchesEmptyText(pattern);
  }
}

}  // namespace

std::optional<bool> like_Evaluate(std::string_view text, std::string_view pattern, std::string_view escape) {
  if (str_CharCount(escape) > 1) {
    err_Push(Severity::Error, msg::EscapeTooLong);
    return std::nullopt;
  }
  return like_Match(Cursor(text), Cursor(pattern), Wildcards(escape));
}

}  // namespace zeph
