// The text form of metadata, from "begin_metadata" to "end_metadata". See docs/formats/metadata.md.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/files/file_handle.h"
#include "tables/metadata/key_tree.h"

namespace zeph {

// Writes the block at the position of an open file, the lines with values behind the prefix. As with file_WriteText,
// the writer of a stream may check the close instead of the result.
bool meta_Save(const KeyTree& tree, FileHandle file, std::string_view prefix = {});

enum class MetadataStart : std::uint8_t {
  AfterHeader,   // The line with "begin_metadata" has been read.
  SkipToHeader,  // A file that has no block is no failure.
};

// Reads a block from an open file into the tree. On failure the tree keeps the keys read so far.
[[nodiscard]] bool meta_Load(KeyTree& tree, FileHandle file, MetadataStart start, std::string_view prefix = {});

// Opens the file, reads its block if it has one, and closes it.
[[nodiscard]] bool meta_LoadFile(KeyTree& tree, FileHandle file);

}  // namespace zeph
