/*
 * Turns 8-bit text into Unicode through iconv, and converts between the two code pages in force by
 * way of Unicode. A 256-entry table per code page serves single bytes; byte pairs go through a
 * Decoder when they are met. The pages in force are shared state that ScopedCodePages swaps and
 * restores, so nested scopes must end in reverse order.
 */
#include "platform/system/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/system/characters.h"

namespace zeph {
namespace {

CodePages currentPages;
// Keyed by page number, so entries stay right when other pages come into force.
std::map<int, UnicodeTable> tables;  // by code page

constexpr char32_t kAsciiEnd = 0x80;

std::string encodingOf(int codePage) { return "CP" + std::to_string(codePage); }

// Decodes the characters of one encoding, one at a time.
class Decoder {
 public:
  explicit Decoder(const char* encoding) {
    if (encoding == nullptr) return;
    // Naming the byte order keeps iconv from putting a byte order mark before the character.
    iconv_t opened = iconv_open(std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE", encoding);
    if (reinterpret_cast<std::intptr_t>(opened) != -1) handle_ = opened;
  }
  ~Decoder() {
    if (handle_ != nullptr) iconv_close(handle_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  char32_t decode(std::string bytes) {
    if (handle_ == nullptr) {
      const auto first = static_cast<unsigned char>(bytes.front());
      return first < kAsciiEnd ? first : kNoCharacter;
    }
    // The first element stays kNoCharacter when iconv rejects the bytes or finds them incomplete,
    // as with a lead byte alone.
    std::array<char32_t, 2> decoded{kNoCharacter};
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(decoded.data());
    size_t outLeft = sizeof decoded;
    iconv(handle_, &in, &inLeft, &out, &outLeft);
    // Some encodings hold a letter back in case an accent follows it.
    iconv(handle_, nullptr, nullptr, &out, &outLeft);
    return decoded.front();
  }

 private:
  iconv_t handle_ = nullptr;
};

// The reference outlives later insertions, as std::map never moves its elements; convertBetween()
// holds two at once.
const UnicodeTable& cachedTable(int codePage) {
  auto found = tables.find(codePage);
  if (found == tables.end()) found = tables.emplace(codePage, sys_UnicodeTable(codePage)).first;
  return found->second;
}

void convertBetween(std::span<char> text, int fromPage, int toPage) {
  const UnicodeTable& source = cachedTable(fromPage);
  const UnicodeTable& target = cachedTable(toPage);
  for (char& byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < kAsciiEnd) continue;
    // With 1252 to 437, byte 0xE9 is U+00E9 and becomes 0x82; 0xC0 has no counterpart there and
    // becomes a plain 'A'.
    const char32_t character = source[code];
    auto found = std::find(target.begin(), target.end(), character);
    if (found == target.end()) {
      found = std::find(target.begin(), target.end(), sys_WithoutAccent(character));
    }
    // The target table may hold kNoCharacter too, so finding that value is no match.
    const bool missing = character == kNoCharacter || found == target.end();
    byte = missing ? '_' : static_cast<char>(found - target.begin());
  }
}

}  // namespace

CodePages sys_GetCodePages() { return currentPages; }

ScopedCodePages::ScopedCodePages(CodePages pages) : saved_(currentPages) { currentPages = pages; }

ScopedCodePages::~ScopedCodePages() { currentPages = saved_; }

UnicodeTable sys_UnicodeTable(const char* encoding) {
  Decoder decoder(encoding);
  UnicodeTable table{};
  // Entry 0 keeps its initial zero, which is the NUL character.
  for (size_t code = 1; code < table.size(); ++code) {
    table[code] = decoder.decode({static_cast<char>(code)});
  }
  return table;
}

UnicodeTable sys_UnicodeTable(int codePage) { return sys_UnicodeTable(encodingOf(codePage).c_str()); }

std::u32string sys_DecodeText(std::string_view text) {
  const CharacterTable& characters = sys_Characters();
  std::optional<Decoder> pairs;
  std::u32string decoded;
  decoded.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    const ByteTraits& byte = characters[text[at]];
    // A lead byte at the very end has no partner and is decoded as a single byte.
    if (byte.isLead && at + 1 < text.size()) {
      // Opened at the first pair and reused, so text without pairs never opens a converter.
      if (!pairs) pairs.emplace(encodingOf(currentPages.ansi).c_str());
      decoded += pairs->decode({text[at], text[at + 1]});
      ++at;
    } else {
      decoded += byte.unicode;
    }
  }
  return decoded;
}

void sys_AnsiToOem(std::span<char> text) { convertBetween(text, currentPages.ansi, currentPages.oem); }

void sys_OemToAnsi(std::span<char> text) { convertBetween(text, currentPages.oem, currentPages.ansi); }

}  // namespace zeph
