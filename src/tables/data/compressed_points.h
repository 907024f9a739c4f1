// Compressed-point tables: one point per record, found by its number. See docs/formats/compressed-points.md.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "csys/rect.h"
#include "frame/files/file.h"
#include "tables/metadata/key_tree.h"

namespace zeph {

// The point file stays open for the life of the object.
struct CpfFile {
  RectD bounds{};  // Of the points that the file could hold.
  KeyTree metadata;
  File definitionFile;
  File pointFile;

  PointD origin{};
  PointD scale{};
  std::uint32_t firstRecordAt = 0;
  std::uint32_t lastRecord = 0;  // Records count from 0.
  std::size_t extraBytes = 0;    // Before the coordinates in each record.
  std::size_t coordinateSize = 0;
};

bool meta_IsCompressedPoints(const KeyTree& tree);

// Takes the path of the definition file, whose metadata must mark it as such a table. Null on failure.
std::unique_ptr<CpfFile> cpf_Open(std::string_view path, FileMode mode = FileMode::Read);

// The point of the record whose number the key spells: digits alone, with spaces around them at most. Nothing, without
// a message, for any other key, a number past the last record, or a record without a point.
std::optional<PointD> cpf_ReadPoint(const CpfFile& file, std::string_view key);

}  // namespace zeph
