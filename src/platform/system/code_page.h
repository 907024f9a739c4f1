// The machine's 8-bit text: which code pages are in force, and their way to and from Unicode.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace zeph {

// The code page of the host's texts and that of its console and older files.
struct CodePages {
  int ansi = 1252;
  int oem = 437;

  bool operator==(const CodePages&) const = default;
};

CodePages sys_GetCodePages();

// Puts other code pages in force for a scope; this is how a test gets a double-byte system.
class ScopedCodePages {
 public:
  explicit ScopedCodePages(CodePages pages);
  ~ScopedCodePages();
  ScopedCodePages(const ScopedCodePages&) = delete;
  ScopedCodePages& operator=(const ScopedCodePages&) = delete;

 private:
  CodePages saved_;
};

// What a byte or byte pair that is no character decodes to.
inline constexpr char32_t kNoCharacter = 0xFFFD;

using UnicodeTable = std::array<char32_t, 256>;

// The character of each single byte of an encoding, named as iconv names it. An encoding that the
// machine lacks (or a null name) has its ASCII half only.
UnicodeTable sys_UnicodeTable(const char* encoding);
UnicodeTable sys_UnicodeTable(int codePage);

// Decodes text in the ANSI code page, one element per character.
std::u32string sys_DecodeText(std::string_view text);

// Convert in place between two single-byte code pages. An accented letter that the target lacks
// loses its accent; any other missing character becomes '_'.
void sys_AnsiToOem(std::span<char> text);
void sys_OemToAnsi(std::span<char> text);

}  // namespace zeph
