// Classes, case and dictionary order of the characters of the ANSI code page. None of it depends on
// the process's locale.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zeph {

struct ByteTraits {
  char32_t unicode = 0;
  uint32_t rank = 0;  // dictionary position, case and accent aside
  char upper = 0;
  char lower = 0;
  bool isLead = false;  // the first byte of a two-byte character
  bool isAlpha = false;
  bool isUpper = false;
  bool isLower = false;
};

struct CharacterTable {
  int codePage = -1;
  bool doubleByte = false;
  std::array<ByteTraits, 256> bytes{};

  const ByteTraits& operator[](char byte) const { return bytes[static_cast<unsigned char>(byte)]; }
};

// The table of the ANSI code page in force; it changes when the code page does.
const CharacterTable& sys_Characters();

// The plain letter of an accented Western European letter; any other character unchanged.
char32_t sys_WithoutAccent(char32_t character);

enum class LetterCase : uint8_t { Matters, Ignored };

// Dictionary order, as -1, 0 or 1: signs, digits, then letters. Accents only break ties, and after
// them case, lower first.
int sys_CompareText(std::string_view a, std::string_view b, LetterCase letterCase);

}  // namespace zeph
