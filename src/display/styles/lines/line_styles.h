// The library's table of line styles. Where a pen pattern is taken, its interleave bit is ignored.
#pragma once

#include <cstdint>

#include "display/styles/lines/line_style_file.h"
#include "platform/scope_exit.h"

namespace zeph {

// Reads the line-style file beside the library. Without a sound one, every pen that draws is solid.
void lsty_Load();
// The same from the bytes of a file; false when they are not sound.
bool lsty_LoadFrom(ByteSpan file);
void lsty_FreeAll();

// 3 without a file.
int lsty_StyleCount();

// Null for a pattern that the file does not have.
const LineStyle* lsty_FindStyle(std::uint32_t pattern);

// The style that draws a pattern: its own, or else the solid one.
const LineStyle& lsty_StyleToDraw(std::uint32_t pattern);

// The interleave passes that a pattern needs.
int lsty_LayerCount(std::uint32_t pattern);

// Whether the style has several layers and is marked as one to interleave.
bool lsty_CanInterleave(std::uint32_t pattern);

// While one exists, a pen with the interleave bit draws only that layer of its style.
class [[nodiscard]] InterleavePass : ScopedValue<std::optional<int>> {
 public:
  explicit InterleavePass(int layer);
};

// None outside any InterleavePass.
std::optional<int> lsty_GetInterleavePass();

}  // namespace zeph
