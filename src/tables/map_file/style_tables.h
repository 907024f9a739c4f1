// The pens, brushes, symbols and names that the records of a map file share. A record names one by its index, from 1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "frame/styles/packing.h"
#include "platform/byte_io.h"

namespace zeph {

struct MapFile;

enum class StyleKind : std::uint8_t { Pen = 1, Brush = 2, Name = 3, Symbol = 4 };
inline constexpr std::size_t kStyleKinds = 4;

constexpr std::size_t mapf_TableIndex(StyleKind kind) { return static_cast<std::size_t>(kind) - 1; }

// A packed style or a name, padded with zeros.
using StyleBytes = std::array<std::uint8_t, kStyleNameSize>;

constexpr std::size_t mapf_StyleSize(StyleKind kind) {
  if (kind == StyleKind::Name) return kStyleNameSize;
  return kind == StyleKind::Pen ? sizeof(PackedPen) : sizeof(PackedBrush);
}

// What index 0 stands for, and an index beyond its table.
inline constexpr PenStyle kUnlistedPen = kDefaultPen;
inline constexpr BrushStyle kUnlistedBrush = kNullBrush;
inline constexpr SymbolStyle kUnlistedSymbol = {.code = kDefaultSymbolCode, .size = 12};
inline constexpr std::string_view kUnlistedFace = "Helvetica";

struct StyleEntry {
  std::uint32_t position = 0;  // in the file
  StyleBytes bytes{};          // all zero while no record uses the entry, whatever the file still holds
  bool used = false;
};

// The copy in memory of the file's style blocks.
struct StyleTables {
  std::array<std::vector<StyleEntry>, kStyleKinds> tables;
  std::vector<std::uint32_t> blocks;  // in the order of their chain

  std::vector<StyleEntry>& of(StyleKind kind) { return tables[mapf_TableIndex(kind)]; }
  const std::vector<StyleEntry>& of(StyleKind kind) const { return tables[mapf_TableIndex(kind)]; }

  // Null where the default applies.
  const StyleBytes* find(StyleKind kind, std::uint8_t index) const {
    return index > 0 && index <= of(kind).size() ? &of(kind)[index - 1].bytes : nullptr;
  }
};

// What the header says of the style blocks.
struct StyleDirectory {
  std::uint32_t firstBlock = 0;
  std::uint8_t blockCount = 0;
  std::array<std::uint8_t, kStyleKinds> entryCounts{};
};

[[nodiscard]] bool mapf_LoadStyleTables(MapFile& file, const StyleDirectory& directory);

// The index for one more record of this style. A full table gives an unused entry, or else the one most alike, or 0
// when none is more alike than the default. Names are never alike.
[[nodiscard]] std::optional<std::uint8_t> mapf_FindOrAddStyle(MapFile& file, StyleKind kind, const StyleBytes& style);

// One record fewer has this index.
[[nodiscard]] bool mapf_ReleaseStyle(MapFile& file, StyleKind kind, std::uint8_t index);

// How alike two styles look, from 0 to 3000.
int mapf_PenScore(const PenStyle& a, const PenStyle& b);
int mapf_BrushScore(const BrushStyle& a, const BrushStyle& b);
int mapf_SymbolScore(const SymbolStyle& a, const SymbolStyle& b);

}  // namespace zeph
