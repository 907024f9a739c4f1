/*
 * Converts text between character sets in place, by a way that depends on the kinds of the two
 * sets. Double-byte pairs go through the Japanese EUC and Shift-JIS routines, and mixed pairs keep
 * only their ASCII. The system and OEM sets are left to the platform, and other single-byte pairs
 * run through a 256-entry map. Those maps are built by way of Unicode and kept in a small cache
 * that lives as long as the program.
 */
#include <algorithm>
#include <array>

#include "frame/text/charset_table.h"
#include "frame/text/charsets.h"
#include "platform/system/code_page.h"

namespace zeph {
namespace {

constexpr int kAsciiEnd = 0x80;

// Zero stands for "past the end", so the Japanese routines can look one byte ahead without a
// bounds check: no range they accept for a second byte includes 0.
int codeAt(std::string_view text, size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; }

// Single-byte sets

using ByteMap = std::array<char, 256>;

// Private-use and presentation characters, and the control codes that are not white space, mean
// different things in different sets.
bool isPortable(char32_t character) {
  if (character < ' ') return character == '\t' || character == '\n' || character == '\r';
  return character < 0xF000;
}

// Looks up each source character in the target table and records its first position there: 0xE9 in
// CP1252 is U+00E9, which CP437 holds at 0x82. Code 0 is skipped and keeps the zero of the cleared
// map, so NUL stays NUL.
ByteMap buildMap(Charset from, Charset to) {
  const UnicodeTable source = sys_UnicodeTable(cs_GetInfo(from).encoding);
  const UnicodeTable target = sys_UnicodeTable(cs_GetInfo(to).encoding);
  ByteMap map{};
  for (size_t code = 1; code < map.size(); ++code) {
    const auto found = std::find(target.begin(), target.end(), source[code]);
    const bool shared = isPortable(source[code]) && found != target.end();
    map[code] = shared ? static_cast<char>(found - target.begin()) : kReplacementChar;
  }
  return map;
}

// The maps of the pairs that were last built.
class MapCache {
 public:
  // Slots are reused in the order they were built, not by last use: the eleventh build overwrites
  // the first. The reference returned holds only until a later call rebuilds that slot.
  const ByteMap& get(Charset from, Charset to) {
    for (const Entry& entry : entries_) {
      if (entry.from == from && entry.to == to) return entry.map;
    }
    Entry& entry = entries_[built_++ % entries_.size()];
    entry = {from, to, buildMap(from, to)};
    return entry.map;
  }

 private:
  struct Entry {
    // An unused slot would match a Neutral pair and hand out its all-zero map; mapSingleBytes
    // keeps that pair away, since Neutral has no encoding.
    Charset from = Charset::Neutral;
    Charset to = Charset::Neutral;
    ByteMap map{};
  };

  static constexpr std::size_t kPairsKept = 10;

  std::array<Entry, kPairsKept> entries_{};
  size_t built_ = 0;
};

bool mapSingleBytes(std::string& text, Charset from, Charset to) {
  if (cs_GetInfo(from).encoding == nullptr || cs_GetInfo(to).encoding == nullptr) return false;
  static constinit MapCache cache;
  const ByteMap& map = cache.get(from, to);
  for (char& byte : text) byte = map[static_cast<unsigned char>(byte)];
  return true;
}

// Single-byte and double-byte sets have only ASCII in common.
void keepAscii(std::string& text, Charset from) {
  size_t length = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const bool ascii = codeAt(text, at) < kAsciiEnd;
    // The trail byte goes with its lead byte, so the whole character becomes one '_'. Lead bytes
    // are never ASCII, so text[at] is not read below when a lone lead byte has moved the index
    // past the end.
    if (cs_IsLeadByteOf(text[at], from)) ++at;
    text[length++] = ascii ? text[at] : kReplacementChar;
  }
  text.resize(length);
}

// Japanese. Both forms spell a row and a cell, each counted from 0 to 93: EUC as one byte each,
// Shift-JIS with two rows to a lead byte and the second byte running through the cells of both.

constexpr int kCells = 94;
constexpr int kEucFirst = 0xA1;
constexpr int kEucKatakanaPrefix = 0x8E;
constexpr int kEucSupplementPrefix = 0x8F;
constexpr int kShiftFirstLead = 0x81;
constexpr int kShiftLeadGapStart = 0xA0;  // the lead bytes step over the half-width katakana
constexpr int kShiftLeadGap = 0x40;
constexpr int kShiftFirstTrail = 0x40;
constexpr int kShiftLastTrail = 0xFC;
constexpr int kShiftTrailGap = 0x7F;

bool isShiftJis(Charset set) { return set == Charset::WindowsJapanese || set == Charset::MacJapanese; }

bool isEucByte(int code) { return code >= kEucFirst && code < kEucFirst + kCells; }

// Row 3, cell 1 (EUC A4 A2) gives lead 0x81 + 1 = 0x82 and trail 0x40 + 94 + 1 = 0x9F, which steps
// over 0x7F and becomes 0xA0.
void appendShiftJis(std::string& out, int row, int cell) {
  const int lead = kShiftFirstLead + row / 2;
  const int trail = kShiftFirstTrail + (row % 2) * kCells + cell;
  out += static_cast<char>(lead < kShiftLeadGapStart ? lead : lead + kShiftLeadGap);
  out += static_cast<char>(trail < kShiftTrailGap ? trail : trail + 1);
}

std::string eucToShiftJis(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const int first = codeAt(text, at);
    const int second = codeAt(text, at + 1);
    size_t taken = 2;
    if (first == kEucKatakanaPrefix && second != 0) {
      out += text[at + 1];
    } else if (first == kEucSupplementPrefix) {
      out += kReplacementChar;
      taken = 3;
    } else if (isEucByte(first) && isEucByte(second)) {
      appendShiftJis(out, first - kEucFirst, second - kEucFirst);
    } else if (isEucByte(first)) {
      out.append(text.substr(at, taken).size(), kReplacementChar);
    } else {
      out += text[at];
      taken = 1;
    }
    at += taken;
  }
  return out;
}

// Can work in place because a two-byte character has the same length in both forms. 82 A0 gives
// row pair 1 and place 95, hence row 3 and cell 1: A4 A2.
bool shiftJisToEuc(std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const bool isLead = cs_IsLeadByteOf(text[at], Charset::WindowsJapanese);
    const int lead = codeAt(text, at);
    const int trail = codeAt(text, at + 1);
    if (isLead && trail >= kShiftFirstTrail && trail <= kShiftLastTrail) {
      const int rowPair = lead - kShiftFirstLead - (lead < kShiftLeadGapStart ? 0 : kShiftLeadGap);
      const int place = trail - kShiftFirstTrail - (trail > kShiftTrailGap ? 1 : 0);
      text[at] = static_cast<char>(kEucFirst + 2 * rowPair + place / kCells);
      text[++at] = static_cast<char>(kEucFirst + place % kCells);
    } else if (isLead || cs_IsHalfWidthKatakana(text[at])) {
      // A half-width katakana takes two bytes in EUC, which the text's field may not have.
      text.resize(at);
      text += kReplacementChar;
      return false;
    }
  }
  return true;
}

bool convertDoubleBytes(std::string& text, Charset from, Charset to) {
  if (isShiftJis(from) && to == Charset::PackedEucJapanese) return shiftJisToEuc(text);
  if (from != Charset::PackedEucJapanese || !isShiftJis(to)) return false;
  text = eucToShiftJis(text);
  return true;
}

}  // namespace

bool cs_Convert(std::string& text, Charset from, Charset to) {
  const auto isDefinite = [](Charset set) { return cs_IsValid(set) && set != Charset::Neutral; };
  if (from == to || !isDefinite(from) || !isDefinite(to) || from == Charset::Lmbcs) return false;

  // Double-byte sets are dealt with first, so the platform's conversions and the byte maps below
  // see single-byte sets only.
  if (cs_IsDoubleByte(from) && cs_IsDoubleByte(to)) return convertDoubleBytes(text, from, to);
  if (cs_IsDoubleByte(from) || cs_IsDoubleByte(to)) {
    keepAscii(text, from);
  } else if (from == cs_SystemCharset() && to == cs_OemCharset()) {
    sys_AnsiToOem(text);
  } else if (from == cs_OemCharset() && to == cs_SystemCharset()) {
    sys_OemToAnsi(text);
  } else {
    return mapSingleBytes(text, from, to);
  }
  return true;
}

}  // namespace zeph
