/*
 * Splits connect strings into pairs in order to strip, compare and match them. Splitting hinges on
 * where a value ends, and that depends on whether its key names a password. Both public functions
 * work on the same split, so a string is compared in the form in which it is saved. The pieces are
 * views into the caller's text and live no longer than it does.
 */
#include "server/driver/connect_string.h"

#include <algorithm>
#include <vector>

#include "frame/text/strings.h"

namespace zeph {
namespace {

struct Pair {
  std::string_view key;
  std::string_view value;
};

bool isPasswordKey(std::string_view key) {
  key = str_Trim(key);
  return str_EqualAsciiNoCase(key, "PWD") || str_EqualAsciiNoCase(key, "UPWD") || str_EqualAsciiNoCase(key, "Password");
}

bool holdsPasswordPair(std::string_view value) {
  for (std::size_t at = value.find(';'); at != kNotFound; at = value.find(';', at + 1)) {
    // The key is what lies between this semicolon and the next equals sign. Without an equals sign
    // it runs to the end of the value, so "x;PWD" counts as well.
    if (isPasswordKey(value.substr(at + 1, value.find('=', at) - at - 1))) return true;
  }
  return false;
}

// The end of the braces or quotes that a value begins with; 0 for a bare value, kNotFound when they are never closed.
std::size_t enclosedLength(std::string_view text) {
  // Leading blanks are part of the length, since callers measure from the start of the value.
  const std::size_t start = text.size() - str_TrimLeft(text).size();
  if (start == text.size() || std::string_view("{\"'`").find(text[start]) == kNotFound) return 0;
  const char closing = text[start] == '{' ? '}' : text[start];
  // A doubled closing character stands for itself and is stepped over: "{a}}b}" ends at its last
  // brace, length 6.
  for (std::size_t at = start + 1; (at = text.find(closing, at)) != kNotFound; at += 2) {
    if (at + 1 == text.size() || text[at + 1] != closing) return at + 1;
  }
  return kNotFound;
}

// Drivers differ on what protects a semicolon. Where in doubt, a password takes more and any other value less.
std::size_t valueLength(std::string_view key, std::string_view rest) {
  std::size_t enclosed = enclosedLength(rest);
  if (isPasswordKey(key)) {
    // A brace that is never closed takes the whole rest as password. An unclosed quote is taken as
    // an ordinary character, so the password ends at the first semicolon.
    if (enclosed == kNotFound && !str_TrimLeft(rest).starts_with('{')) enclosed = 0;
    const std::size_t end = rest.find(';', enclosed);
    // The quote may have been closed by one that opens the next password.
    const bool reopened = end != kNotFound && holdsPasswordPair(rest.substr(0, end));
    return reopened ? rest.size() : std::min(end, rest.size());
  }
  // An enclosure that seems to hold a password is not honoured. APP="x;PWD=y" splits at the
  // semicolon, so that PWD becomes a pair of its own and is stripped.
  if (enclosed == kNotFound || holdsPasswordPair(rest.substr(0, enclosed))) enclosed = 0;
  return std::min(rest.find(';', enclosed), rest.size());
}

std::vector<Pair> splitPairs(std::string_view rest) {
  std::vector<Pair> pairs;
  while (!(rest = str_Trim(rest)).empty()) {
    // A key ends at a semicolon too, so a word without an equals sign becomes a pair with an empty
    // value.
    Pair pair{.key = rest.substr(0, rest.find_first_of("=;"))};
    rest.remove_prefix(pair.key.size());
    if (rest.starts_with('=')) {
      pair.value = rest.substr(1, valueLength(pair.key, rest.substr(1)));
      rest.remove_prefix(1 + pair.value.size());
    }
    // What is left here begins with the separating semicolon.
    if (!rest.empty()) rest.remove_prefix(1);
    // Doubled semicolons and values without a key leave no pair.
    if (!pair.key.empty()) pairs.push_back(pair);
  }
  return pairs;
}

std::vector<std::string_view> passwordsOf(std::string_view text) {
  std::vector<std::string_view> passwords;
  for (const Pair& pair : splitPairs(text)) {
    if (isPasswordKey(pair.key) && !pair.value.empty()) passwords.push_back(pair.value);
  }
  return passwords;
}

}  // namespace

std::string rtab_StripConnectOptions(std::string_view text) {
  std::string stripped;
  for (const Pair& pair : splitPairs(text)) {
    if (isPasswordKey(pair.key) || str_EqualAsciiNoCase(str_Trim(pair.key), "SCROLL")) continue;
    // Joining the pairs anew evens out empty pairs and blanks around semicolons: "DSN=a;;
    // PWD=b;SCROLL=NO" becomes "DSN=a".
    stripped.append(stripped.empty() ? "" : ";").append(pair.key).append("=").append(str_TrimRight(pair.value));
  }
  return stripped;
}

bool rtab_CanShare(std::string_view open, std::string_view wanted) {
  const std::vector<std::string_view> given = passwordsOf(wanted);
  // Passwords must be the same in number, order and case, while the rest is compared without case.
  // A string that gives none matches whatever password the connection was opened with.
  return (given.empty() || given == passwordsOf(open)) &&
         str_EqualNoCase(rtab_StripConnectOptions(open), rtab_StripConnectOptions(wanted));
}

}  // namespace zeph
