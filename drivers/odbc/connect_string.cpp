/*
 * Splits a connect string into attributes, checks each of them, and writes those that may stay
 * into a new string for the driver manager. checkConnectString drives the work: split yields the
 * attributes in their order, then keys and values are checked before any attribute is dropped,
 * noted or passed on. SCROLL and the log keys are taken out, and passwords are also copied into
 * the request. Any failed check throws, so a caller never gets a request that is partly built.
 */
#include "connect_string.h"

#include <algorithm>
#include <span>

#include "odbc.h"

namespace zeph::odbc {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";
constexpr std::string_view kRefusedKeys[] = {"LoadExt", "FILEDSN", "SAVEFILE", "TraceFile"};
// The logs of PostgreSQL's driver, which show the password, by their long and short names. They are left out.
constexpr std::string_view kLogKeys[] = {"CommLog", "Debug", "B2", "B3"};
constexpr std::string_view kSourceKeys[] = {"DSN", "Driver"};
constexpr std::string_view kPasswordKeys[] = {"PWD", "UPWD", "Password"};

// key and written are views of the text given to split, which must outlive them. value is a copy,
// since undoing doubled braces changes it.
struct Attribute {
  std::string_view key;
  std::string_view written;  // The value, with its braces if it has any.
  std::string value;
};

std::string_view trim(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  // For blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

bool isOneOf(std::string_view key, std::span<const std::string_view> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](std::string_view other) { return equalNoCase(key, other); });
}

[[noreturn]] void malformed() { throw Error{"The connect string is not a list of KEY=value pairs."}; }

// Takes `{value}` off the front, in which "}}" stands for one brace.
void takeBraced(std::string_view& rest, Attribute& attribute) {
  // From `{a}}b};` this takes `{a}}b}` as written and `a}b` as value. The step ahead after a "}"
  // either lands on its twin, which is added once, or just past the closing brace.
  std::size_t at = 1;
  for (;; ++at) {
    if (at == rest.size()) malformed();
    if (rest[at] == '}' && (++at == rest.size() || rest[at] != '}')) break;
    attribute.value += rest[at];
  }
  attribute.written = rest.substr(0, at);
  rest = trim(rest.substr(at));
  // The ";" stays in rest, where split reads it as an empty piece and skips it.
  if (!rest.empty() && rest[0] != ';') malformed();
}

std::vector<Attribute> split(std::string_view rest) {
  std::vector<Attribute> attributes;
  while (!(rest = trim(rest)).empty()) {
    const std::size_t end = std::min(rest.find_first_of("=;"), rest.size());
    Attribute attribute{.key = trim(rest.substr(0, end))};
    const bool hasValue = end < rest.size() && rest[end] == '=';
    rest = trim(rest.substr(std::min(end + 1, rest.size())));
    // A piece without "=" is dropped, be it a stray word or the nothing between two semicolons.
    if (!hasValue) continue;

    if (attribute.key.empty() || attribute.key.find_first_of("{}") != rest.npos) malformed();
    if (rest.starts_with('{')) {
      takeBraced(rest, attribute);
    } else {
      // Without a brace in front, the value runs to the next ";" and may itself hold "=".
      attribute.written = rest.substr(0, rest.find(';'));
      attribute.value = attribute.written;
      rest.remove_prefix(attribute.written.size());
    }
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

void checkKey(std::string_view key) {
  if (isOneOf(key, kRefusedKeys)) throw Error{"A connect string may not have the key " + std::string(key) + "."};
}

// Some drivers know nothing of braces, and would read what follows a ";" inside them as another pair.
void checkHiddenKeys(std::string_view value) {
  // Tries every ";" as the start of a pair: `a;b;DSN=x` gives first `b;DSN` and then `DSN`, which
  // is refused. Without a "=" the rest of the value is taken as the key.
  for (std::size_t at = value.find(';'); at != value.npos; at = value.find(';', at + 1)) {
    const std::string_view key = trim(value.substr(at + 1, value.find('=', at) - at - 1));
    checkKey(key);
    if (isOneOf(key, kSourceKeys)) malformed();
  }
}

}  // namespace

ConnectRequest checkConnectString(std::string_view text, const std::vector<std::string>& registeredDrivers) {
  ConnectRequest request;
  bool hasSource = false;
  for (const Attribute& attribute : split(text)) {
    checkKey(attribute.key);
    // Comes before the attributes that are left out, so their values are checked as well.
    checkHiddenKeys(attribute.value);
    if (equalNoCase(attribute.key, "SCROLL")) {
      request.scrollable = !equalNoCase(trim(attribute.value), "NO");
      continue;
    }
    if (isOneOf(attribute.key, kLogKeys)) continue;
    const auto isNamed = [&](const std::string& name) { return equalNoCase(name, attribute.value); };
    if (equalNoCase(attribute.key, "Driver") &&
        std::none_of(registeredDrivers.begin(), registeredDrivers.end(), isNamed)) {
      throw Error{"The Driver of a connect string must be the name of a driver that is registered with ODBC."};
    }
    hasSource |= isOneOf(attribute.key, kSourceKeys);
    // An empty password must not get into the list: it would be found at every place of a text,
    // and masking it would never end.
    if (isOneOf(attribute.key, kPasswordKeys) && !attribute.value.empty()) request.passwords.push_back(attribute.value);
    // Passes the value on as written, since its braces and doubled braces are still needed by the
    // next parser.
    request.text.append(attribute.key).append("=").append(attribute.written).append(";");
  }
  if (!hasSource) throw Error{"The connect string must have a DSN or a Driver."};
  return request;
}

}  // namespace zeph::odbc
