// The bitmap files of custom symbols.
#pragma once

#include <optional>

#include "platform/byte_io.h"
#include "platform/device/bitmap.h"

namespace zeph {

// A file of this size or more is not taken.
inline constexpr std::size_t kSymbolFileLimit = 0x20000;

// Decodes an uncompressed bitmap file of 1, 4 or 8 bits per pixel whose rows follow its full palette. The first gives
// a monochrome bitmap and the others a paletted one. None for any other file, or one that lacks rows.
std::optional<Bitmap> sym_DecodeBitmap(ByteSpan file);

}  // namespace zeph
