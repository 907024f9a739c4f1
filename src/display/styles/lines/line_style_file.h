// The line-style file, decoded. docs/formats/line-style-file.md describes the format.
#pragma once

#include <optional>
#include <vector>

#include "display/styles/lines/line_opcodes.h"
#include "platform/byte_io.h"

namespace zeph {

struct LineElement {
  LineOp op = LineOp::Stop;
  // In the order of kLineOps. A byte of nibbles gives two, and a colour one.
  std::array<std::int32_t, 3> operands{};
};

// Ends with Restart or Stop, which stand nowhere else in it.
using LineLayer = std::vector<LineElement>;

struct LineStyle {
  std::uint8_t widthFactor = 0;
  std::uint8_t flags = 0;
  std::vector<LineLayer> layers;
};

// The styles by number, at most kMaxLineStyles. None when a size, an offset or an operand lies outside its bounds.
std::optional<std::vector<LineStyle>> lsty_DecodeFile(ByteSpan file);

}  // namespace zeph
