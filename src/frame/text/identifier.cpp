#include "frame/text/identifier.h"

#include "frame/text/strings.h"

namespace zeph {
namespace {

bool isTypeSuffix(char c) { return kTypeSuffixes.find(c) != kNotFound; }

bool isAllowedAt(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (str_NextChar(text, at) > at + 1 || str_IsAlnum(c) || c == '#' || c == '_' || c == '~') return true;
  return at + 1 == text.size() && isTypeSuffix(c);
}

bool canStart(char c) { return !str_IsDigit(c) && c != '#'; }

}  // namespace

bool lex_IsIdentifier(std::string_view text) {
  if (text.empty() || !canStart(text[0])) return false;
  for (std::size_t at = 0; at < text.size(); at = str_NextChar(text, at)) {
    if (!isAllowedAt(text, at)) return false;
  }
  return true;
}

std::string lex_MakeIdentifier(std::string_view text) {
  constexpr std::size_t kNameFieldSize = 32;
  std::string name(text);
  for (std::size_t at = 0; at < text.size(); at = str_NextChar(text, at)) {
    if (!isAllowedAt(text, at)) name[at] = '_';
  }
  if (name.empty() || (canStart(name[0]) && !isTypeSuffix(name[0]))) return name;
  return '_' + std::string(name.size() == kNameFieldSize ? str_Truncate(name, kNameFieldSize - 2) : name);
}

}  // namespace zeph
