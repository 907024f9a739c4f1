// The vocabulary of the line-style file, shared by its reader and by the tool that writes it.
// docs/formats/line-style-file.md describes the format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zeph {

// The table begins with four bytes that mean nothing here, then its size and its count of styles.
inline constexpr std::size_t kLineStyleSizeOffset = 4;
inline constexpr std::size_t kLineStyleHeaderSize = 8;
inline constexpr std::size_t kMaxLineStyleFileSize = 32767;
inline constexpr std::size_t kMaxLineStyles = 128;

// The flags of a line style. With no cover flag, its width factor caps the width that it covers.
enum LineStyleFlags : std::uint8_t {
  kCoversPlusTimes = 0x03,  // the pen's width, plus the factor times that
  kInterleavable = 0x04,
  kCoversPlus = 0x08,   // the pen's width, plus the factor taken as a width code
  kCoversTimes = 0x30,  // the factor times the pen's width
};

enum class LineOp : std::uint8_t {
  Restart,
  Solid,
  Dash,
  Gap,
  Tick,
  Mark,
  ScaleWidth,
  PenColour,
  LinePenColour,
  LineWidth,
  Widen,
  MinWidth,
  MaxWidth,
  ChevronOut,  // opens forward
  ChevronIn,   // opens backward
  Skip,
  BeginBand,
  BandTo,
  BeginOffset,
  OffsetTo,
  FillColour,
  LineFillColour,
  NoFill,
  SolidUntil,
  SkipUntil,
  Stop,  // stands for every unknown opcode: the layer draws no more
};

struct LineOpInfo {
  std::string_view word;
  // A letter for each operand: `u` an unsigned byte, `s` a signed byte, `n` a byte of two nibbles
  // (low first), `c` a colour of three bytes.
  std::string_view operands;
};

// By opcode.
inline constexpr std::array<LineOpInfo, static_cast<std::size_t>(LineOp::Stop)> kLineOps = {{
    {"restart", ""}, {"solid", ""},      {"dash", "u"},      {"gap", "u"},         {"tick", "n"},
    {"mark", ""},    {"width", "u"},     {"colour", "c"},    {"line-colour", ""},  {"line-width", ""},
    {"widen", "u"},  {"min-width", "u"}, {"max-width", "u"}, {"chevron-out", "n"}, {"chevron-in", "n"},
    {"skip", ""},    {"band", "usu"},    {"band-to", "usu"}, {"offset", "us"},     {"offset-to", "us"},
    {"fill", "c"},   {"line-fill", ""},  {"no-fill", ""},    {"solid-until", "u"}, {"skip-until", "u"},
}};

}  // namespace zeph
