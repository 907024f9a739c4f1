/*
 * Wraps ODBC handles so that failures become exceptions, and converts texts between the engine's
 * encoding and UTF-8. A failed call ends in lastError, which reads the handle's first diagnostic
 * record and converts its text for the engine. Both conversions share one table for the bytes 0x80
 * to 0x9F and leave ASCII as it is.
 */
#include "odbc.h"

#include <algorithm>
#include <bit>

namespace zeph::odbc {
namespace {

constexpr std::size_t kDiagnosticTextSize = 4096;

// Windows Latin-1 differs from the first 256 code points only in these.
constexpr unsigned char kFirstSpecial = 0x80;
// The character at index i belongs to byte 0x80 + i, so the order matters as much as the count.
constexpr std::u32string_view kSpecials = U"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(kSpecials.size() == 32);

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool isContinuation(char c) { return (c & 0xC0) == 0x80; }

char toLatin1(char32_t code) {
  if (const std::size_t index = kSpecials.find(code); index != kSpecials.npos) {
    return static_cast<char>(kFirstSpecial + index);
  }
  return code >= 0xA0 && code <= 0xFF ? static_cast<char>(code) : '?';
}

}  // namespace

Handle::Handle(SQLSMALLINT type, const Handle* parent) : type_(type) {
  // A failed allocation leaves no new handle to question, so the diagnostics come from the parent.
  if (SQL_SUCCEEDED(SQLAllocHandle(type, parent ? parent->handle_ : nullptr, &handle_))) return;
  throw parent ? parent->lastError() : Error{"ODBC could not be started."};
}

Error Handle::lastError() const {
  SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
  SQLCHAR text[kDiagnosticTextSize] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetDiagRec(type_, handle_, 1, state, &native, text, sizeof text, &length))) {
    return {"An ODBC call failed without giving a reason."};
  }
  Error error{reinterpret_cast<char*>(text), reinterpret_cast<char*>(state)};
  convertFromUtf8(error.text);
  return error;
}

std::string toUtf8(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (isAscii(c)) {
      result += c;
      continue;
    }
    char32_t code = static_cast<unsigned char>(c);
    // Bytes from 0xA0 up give an index of 32 or more and keep their own code. Byte 0x80 becomes
    // U+20AC, written below as E2 82 AC.
    if (code - kFirstSpecial < kSpecials.size()) code = kSpecials[code - kFirstSpecial];
    if (code < 0x800) {
      result += static_cast<char>(0xC0 | code >> 6);
    } else {
      result += static_cast<char>(0xE0 | code >> 12);
      result += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    result += static_cast<char>(0x80 | (code & 0x3F));
  }
  return result;
}

void convertFromUtf8(std::string& text) {
  // Converting in place works because a sequence of two to four bytes shrinks to one, so `out`
  // never overtakes `in`.
  auto out = std::find_if_not(text.begin(), text.end(), isAscii);
  for (auto in = out; in != text.end();) {
    const int length = std::countl_one(static_cast<unsigned char>(*in));
    if (length < 2 || length > 4 || text.end() - in < length || !std::all_of(in + 1, in + length, isContinuation)) {
      *out++ = *in++;
      continue;
    }
    // The mask drops the length bits of the first byte: for E2, 0x7F >> 3 is 0x0F, which leaves 2.
    char32_t code = *in++ & (0x7F >> length);
    for (int i = 1; i < length; ++i) code = code << 6 | (*in++ & 0x3F);
    *out++ = toLatin1(code);
  }
  text.erase(out, text.end());
}

bool equalNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace zeph::odbc
