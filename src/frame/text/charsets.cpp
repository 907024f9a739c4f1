/*
 * Holds the facts about each character set in one constant table and answers questions from it. A
 * set's number is its row, and cs_GetInfo sends invalid numbers to row 0. Two further tables turn
 * the machine's code pages into the system and OEM sets, which are looked up anew on each call, so
 * no state is kept here. Lead bytes are told by ranges in the code, not by the table.
 */
#include "frame/text/charsets.h"

#include <array>
#include <span>

#include "frame/text/charset_table.h"
#include "frame/text/strings.h"
#include "platform/system/code_page.h"

namespace zeph {
namespace {

using enum Charset;

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCr = "\r";
constexpr bool kDoubleByte = true;

// Rows must stand in the order of the Charset numbers, because cs_GetInfo indexes by number and
// cs_IndexFromName casts the index back. A row inserted in the middle would shift all later sets,
// and a missing one would leave the last set with an empty name and line end. Single-byte rows
// without an encoding, such as MacThai, cannot be mapped by way of Unicode.
constexpr std::array<CharsetInfo, kCharsetCount> kCharsets{{
    {"Neutral", kCrLf},
    {"ISO8859_1", kLf, "ISO-8859-1"},
    {"ISO8859_2", kLf, "ISO-8859-2"},
    {"ISO8859_3", kLf, "ISO-8859-3"},
    {"ISO8859_4", kLf, "ISO-8859-4"},
    {"ISO8859_5", kLf, "ISO-8859-5"},
    {"ISO8859_6", kLf, "ISO-8859-6"},
    {"ISO8859_7", kLf, "ISO-8859-7"},
    {"ISO8859_8", kLf, "ISO-8859-8"},
    {"ISO8859_9", kLf, "ISO-8859-9"},
    {"WindowsLatin1", kCrLf, "CP1252"},
    {"WindowsLatin2", kCrLf, "CP1250"},
    {"WindowsArabic", kCrLf, "CP1256"},
    {"WindowsCyrillic", kCrLf, "CP1251"},
    {"WindowsGreek", kCrLf, "CP1253"},
    {"WindowsHebrew", kCrLf, "CP1255"},
    {"WindowsTurkish", kCrLf, "CP1254"},
    {"WindowsTradChinese", kCrLf, nullptr, kDoubleByte},
    {"WindowsSimpChinese", kCrLf, nullptr, kDoubleByte},
    {"WindowsJapanese", kCrLf, nullptr, kDoubleByte},
    {"WindowsKorean", kCrLf, nullptr, kDoubleByte},
    {"MacRoman", kCr, "MACINTOSH"},
    {"MacArabic", kCr, "MACARABIC"},
    {"MacGreek", kCr, "MACGREEK"},
    {"MacHebrew", kCr, "MACHEBREW"},
    {"MacCentralEuropean", kCr, "MAC-CENTRALEUROPE"},
    {"MacCroatian", kCr},
    {"MacCyrillic", kCr, "MAC-CYRILLIC"},
    {"MacIcelandic", kCr, "MAC-IS"},
    {"MacThai", kCr},
    {"MacTurkish", kCr, "MACTURKISH"},
    {"MacTradChinese", kCr, nullptr, kDoubleByte},
    {"MacJapanese", kCr, nullptr, kDoubleByte},
    {"MacKorean", kCr, nullptr, kDoubleByte},
    {"CodePage437", kCrLf, "CP437"},
    {"CodePage850", kCrLf, "CP850"},
    {"CodePage852", kCrLf, "CP852"},
    {"CodePage857", kCrLf, "CP857"},
    {"CodePage860", kCrLf, "CP860"},
    {"CodePage861", kCrLf, "CP861"},
    {"CodePage863", kCrLf, "CP863"},
    {"CodePage865", kCrLf, "CP865"},
    {"CodePage855", kCrLf, "CP855"},
    {"CodePage864", kCrLf, "CP864"},
    {"CodePage869", kCrLf, "CP869"},
    {"LICS", kCrLf, "ASCII"},
    {"LMBCS", kCrLf, nullptr, kDoubleByte},
    {"LMBCS1", kCrLf, "ASCII"},
    {"LMBCS2", kCrLf, "ASCII"},
    {"MacSimpChinese", kCr, nullptr, kDoubleByte},
    {"?PackedEUCTradChinese", kLf, nullptr, kDoubleByte},
    {"?PackedEUCSimpChinese", kLf, nullptr, kDoubleByte},
    {"PackedEUCJapanese", kLf, nullptr, kDoubleByte},
    {"?PackedEUCKorean", kLf, nullptr, kDoubleByte},
    {"WindowsThai", kCrLf, "CP874"},
    {"WindowsBalticRim", kCrLf, "CP1257"},
    {"WindowsVietnamese", kCrLf, "CP1258"},
}};

struct Alias {
  std::string_view name;
  Charset set;
};

// Kept out of kAliases because its set depends on the ANSI code page in force.
constexpr std::string_view kSystemAlias = "ANSI";
constexpr std::array<Alias, 3> kAliases{{{"MAC", MacRoman}, {"XASCII", CodePage437}, {"LICS", Lics}}};

struct PageSet {
  int codePage;
  Charset set;
};

constexpr auto kAnsiSets = std::to_array<PageSet>({
    {1252, WindowsLatin1},
    {1250, WindowsLatin2},
    {1251, WindowsCyrillic},
    {1253, WindowsGreek},
    {1254, WindowsTurkish},
    {1255, WindowsHebrew},
    {1256, WindowsArabic},
    {1257, WindowsBalticRim},
    {1258, WindowsVietnamese},
    {874, WindowsThai},
    {932, WindowsJapanese},
    {936, WindowsSimpChinese},
    {949, WindowsKorean},
    {950, WindowsTradChinese},
});

constexpr auto kOemSets = std::to_array<PageSet>({
    {437, CodePage437},
    {850, CodePage850},
    {852, CodePage852},
    {855, CodePage855},
    {857, CodePage857},
    {860, CodePage860},
    {861, CodePage861},
    {863, CodePage863},
    {864, CodePage864},
    {865, CodePage865},
    {869, CodePage869},
    {874, WindowsThai},
    {932, WindowsJapanese},
    {936, WindowsSimpChinese},
    {949, WindowsKorean},
    {950, WindowsTradChinese},
});

Charset setOfPage(std::span<const PageSet> sets, int codePage, Charset otherwise) {
  for (const PageSet& entry : sets) {
    if (entry.codePage == codePage) return entry.set;
  }
  return otherwise;
}

}  // namespace

const CharsetInfo& cs_GetInfo(Charset set) { return kCharsets[static_cast<size_t>(cs_IsValid(set) ? set : Neutral)]; }

// Page 1252 gives WindowsLatin1. A page that the table lacks gives Neutral, which cs_Convert
// refuses, so text then stays as it is.
Charset cs_SystemCharset() { return setOfPage(kAnsiSets, sys_GetCodePages().ansi, Neutral); }

// Never Neutral: an unlisted page, such as 737, counts as CodePage437.
Charset cs_OemCharset() { return setOfPage(kOemSets, sys_GetCodePages().oem, CodePage437); }

// Tests the set itself, since cs_GetInfo would answer for an invalid one with "Neutral".
std::string_view cs_GetName(Charset set) { return cs_IsValid(set) ? cs_GetInfo(set).name : std::string_view(); }

// Cannot be reversed for every set: WindowsGreek gives "ANSI", which cs_IndexFromName turns into
// whatever the system set is.
std::string_view cs_GetAlias(Charset set) {
  for (const Alias& alias : kAliases) {
    if (alias.set == set) return alias.name;
  }
  return kSystemAlias;
}

// Aliases are tried before the table; "LICS" stands in both and means the same set in each.
// "Neutral" is a name like the others, so it gives a set and not an empty result.
std::optional<Charset> cs_IndexFromName(std::string_view name) {
  if (str_EqualNoCase(name, kSystemAlias)) return cs_SystemCharset();
  for (const Alias& alias : kAliases) {
    if (str_EqualNoCase(name, alias.name)) return alias.set;
  }
  for (size_t index = 0; index < kCharsets.size(); ++index) {
    if (str_EqualNoCase(name, kCharsets[index].name)) return static_cast<Charset>(index);
  }
  return std::nullopt;
}

std::string_view cs_LineEnd(Charset set) { return cs_GetInfo(set).lineEnd; }

bool cs_IsDoubleByte(Charset set) { return cs_GetInfo(set).doubleByte; }

bool cs_IsLeadByteOf(char byte, Charset set) {
  // The byte is compared as unsigned, since 0x81 in a signed char would be negative and fall
  // outside every range.
  const auto within = [code = static_cast<unsigned char>(byte)](int first, int last) {
    return code >= first && code <= last;
  };
  // All the ranges start above 127, and keepAscii relies on this when it skips a trail byte.
  // Single-byte sets fall to the default, so each of their high bytes counts alone.
  switch (set) {
    case WindowsTradChinese:
    case WindowsSimpChinese:
    case WindowsKorean:
    case MacTradChinese:
    case MacKorean: return within(144, 175);
    case WindowsJapanese: return within(129, 159) || within(224, 239);
    // With the prefixes of half-width katakana and of the supplement.
    case PackedEucJapanese: return within(142, 143) || within(129, 159) || within(224, 239);
    case MacJapanese: return within(129, 159) || within(224, 252);
    default: return false;
  }
}

}  // namespace zeph
