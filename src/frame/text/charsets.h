// The character sets that files are written in, and conversion between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeph {

// The numbers are stored in files. Any number may be cast to this; see cs_IsValid.
enum class Charset : int16_t {
  Neutral = 0,
  Iso8859_1 = 1,
  Iso8859_2 = 2,
  Iso8859_3 = 3,
  Iso8859_4 = 4,
  Iso8859_5 = 5,
  Iso8859_6 = 6,
  Iso8859_7 = 7,
  Iso8859_8 = 8,
  Iso8859_9 = 9,
  WindowsLatin1 = 10,
  WindowsLatin2 = 11,
  WindowsArabic = 12,
  WindowsCyrillic = 13,
  WindowsGreek = 14,
  WindowsHebrew = 15,
  WindowsTurkish = 16,
  WindowsTradChinese = 17,
  WindowsSimpChinese = 18,
  WindowsJapanese = 19,
  WindowsKorean = 20,
  MacRoman = 21,
  MacArabic = 22,
  MacGreek = 23,
  MacHebrew = 24,
  MacCentralEuropean = 25,
  MacCroatian = 26,
  MacCyrillic = 27,
  MacIcelandic = 28,
  MacThai = 29,
  MacTurkish = 30,
  MacTradChinese = 31,
  MacJapanese = 32,
  MacKorean = 33,
  CodePage437 = 34,
  CodePage850 = 35,
  CodePage852 = 36,
  CodePage857 = 37,
  CodePage860 = 38,
  CodePage861 = 39,
  CodePage863 = 40,
  CodePage865 = 41,
  CodePage855 = 42,
  CodePage864 = 43,
  CodePage869 = 44,
  Lics = 45,
  Lmbcs = 46,
  Lmbcs1 = 47,
  Lmbcs2 = 48,
  MacSimpChinese = 49,
  PackedEucTradChinese = 50,
  PackedEucSimpChinese = 51,
  PackedEucJapanese = 52,
  PackedEucKorean = 53,
  WindowsThai = 54,
  WindowsBalticRim = 55,
  WindowsVietnamese = 56,
};

inline constexpr int kCharsetCount = 57;

// What a character that the target set lacks is converted to.
inline constexpr char kReplacementChar = '_';

constexpr bool cs_IsValid(Charset set) { return static_cast<int>(set) >= 0 && static_cast<int>(set) < kCharsetCount; }

// The set of every text inside the library and at its interface, and the machine's OEM set. Both
// follow the code pages in force (platform/system/code_page.h).
Charset cs_SystemCharset();
Charset cs_OemCharset();

// Empty for an invalid set.
std::string_view cs_GetName(Charset set);
// The name that the oldest definition files know the set by: "MAC", "XASCII", "LICS" or else "ANSI".
std::string_view cs_GetAlias(Charset set);
// Takes names and aliases in any case; "ANSI" is the system set.
std::optional<Charset> cs_IndexFromName(std::string_view name);

// What ends a line in a text file of the set; CR LF for an invalid one.
std::string_view cs_LineEnd(Charset set);
bool cs_IsDoubleByte(Charset set);
bool cs_IsLeadByteOf(char byte, Charset set);

// In Shift-JIS.
constexpr bool cs_IsHalfWidthKatakana(char byte) {
  return static_cast<unsigned char>(byte) >= 161 && static_cast<unsigned char>(byte) <= 223;
}

// Converts in place; the text never grows. False, with no error recorded, when there is nothing to do
// (equal sets, Neutral) or no way to do it: the text is then unchanged, except that a conversion from
// Shift-JIS to EUC ends the text at the first character it cannot take.
bool cs_Convert(std::string& text, Charset from, Charset to);

}  // namespace zeph
