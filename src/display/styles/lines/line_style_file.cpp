/*
 * Turns the bytes of a line-style file into styles, each made of layers of drawing elements. A
 * size and a count come first, then a table of offsets that lead to the style records; a record
 * holds length-prefixed layers, and a layer holds opcodes with operands. The callers check
 * ranOut() before they keep what a reader gave them. One bad style rejects the whole file.
 */
#include "display/styles/lines/line_style_file.h"

#include "frame/message.h"
#include "messages/styles.h"
#include "platform/device/primitives.h"
#include "platform/system/log.h"

namespace zeph {
namespace {

// An opcode beyond the table becomes Stop, which ends the layer. For an 'n' operand the low nibble
// comes first: the byte 0x53 gives 3, then 5.
LineElement decodeElement(ByteReader& in) {
  const std::uint8_t opcode = in.u8();
  if (opcode >= kLineOps.size()) return {.op = LineOp::Stop};

  LineElement element = {.op = static_cast<LineOp>(opcode)};
  auto* operand = element.operands.begin();
  for (const char kind : kLineOps[opcode].operands) {
    const std::uint8_t byte = in.u8();
    if (kind == 'u') {
      *operand++ = byte;
    } else if (kind == 's') {
      *operand++ = static_cast<std::int8_t>(byte);
    } else if (kind == 'n') {
      *operand++ = byte & 0xF;
      *operand++ = byte >> 4;
    } else {
      // Green has a statement of its own because C++ leaves the evaluation order of arguments
      // open. With two reads inside the call, green and blue could change places.
      const std::uint8_t green = in.u8();
      *operand++ = static_cast<std::int32_t>(rgb_Make(byte, green, in.u8()));
    }
  }
  return element;
}

std::optional<LineLayer> decodeLayer(ByteSpan code) {
  ByteReader in(code);
  LineLayer layer;
  do {
    // Code that runs out without a closing element gets a Restart, so an empty layer becomes a
    // lone Restart.
    layer.push_back(in.remaining() > 0 ? decodeElement(in) : LineElement{.op = LineOp::Restart});
    if (in.ranOut()) return std::nullopt;
  } while (layer.back().op != LineOp::Restart && layer.back().op != LineOp::Stop);
  return layer;
}

std::optional<LineStyle> decodeStyle(ByteReader in) {
  const int layerCount = in.u8();
  // Initializers in braces run from left to right, so the factor is read before the flags.
  LineStyle style = {.widthFactor = in.u8(), .flags = in.u8()};
  for (int i = 0; i < layerCount && !in.ranOut(); ++i) {
    auto layer = decodeLayer(in.bytes(in.u8()));
    if (!layer) return std::nullopt;
    style.layers.push_back(std::move(*layer));
  }
  if (in.ranOut()) return std::nullopt;
  return style;
}

}  // namespace

std::optional<std::vector<LineStyle>> lsty_DecodeFile(ByteSpan file) {
  ByteReader header(file);
  header.seek(kLineStyleSizeOffset);
  const int size = header.i16();
  const int count = header.i16();
  const int firstRecord = static_cast<int>(kLineStyleHeaderSize) + 2 * count;
  if (header.ranOut() || count < 1 || firstRecord > size || size > std::ssize(file)) return std::nullopt;

  // Styles past the limit are dropped, yet firstRecord still counts the full table, so no offset
  // may point into it.
  const int used = std::min<int>(count, kMaxLineStyles);
  if (used < count) log_Debug(res_GetString(msg::TooManyLineStyles));

  std::vector<LineStyle> styles;
  for (int i = 0; i < used; ++i) {
    const int offset = header.i16();
    if (offset < firstRecord || offset >= size) return std::nullopt;
    auto style = decodeStyle(ByteReader(file.first(size).subspan(offset)));
    if (!style) return std::nullopt;
    styles.push_back(std::move(*style));
  }
  return styles;
}

}  // namespace zeph
