// The sections and points of a polyline or region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "csys/rect.h"

namespace zeph {

inline constexpr std::size_t kSectionHeaderBytes = 28;
inline constexpr std::size_t kStoredPointBytes = 8;
inline constexpr std::size_t kMaxSections = 32767;
inline constexpr std::size_t kMaxCoordBlockBytes = 0x7FFFFF;

// One part of a polyline or one ring of a region.
struct ObjectSection {
  std::uint32_t firstPoint = 0;  // index into CoordBlock::points
  std::uint32_t pointCount = 0;  // a ring stores its first point again at its end, and counts it
  std::uint16_t holeCount = 0;   // of a tidied region's outer ring: the sections behind it that are its holes
  Rect32 mbr = kEmptyRect32;     // spatial tests trust it: call obj_UpdateMBR after moving points by hand

  bool operator==(const ObjectSection&) const = default;
};

// Each section owns one run of `points`. The runs fill the vector without gaps or overlap, but need not be in the
// order of the sections. geometry/sections.h has the edits that keep this true; code that fills the vectors itself
// from outside data must check them with obj_IsValidCoordBlock.
struct CoordBlock {
  std::vector<ObjectSection> sections;
  std::vector<Point32> points;

  [[nodiscard]] std::span<const Point32> pointsOf(const ObjectSection& section) const {
    return {points.data() + section.firstPoint, section.pointCount};
  }
  [[nodiscard]] std::span<Point32> pointsOf(const ObjectSection& section) {
    return {points.data() + section.firstPoint, section.pointCount};
  }

  // The holes of the ring at `index`, cut short where its count runs past the last section.
  [[nodiscard]] std::span<const ObjectSection> holesOf(std::size_t index) const {
    const auto rest = std::span(sections).subspan(index + 1);
    return sections[index].holeCount < rest.size() ? rest.first(sections[index].holeCount) : rest;
  }

  // The size of the flat form, and where a section's points begin in it.
  [[nodiscard]] std::size_t byteSize() const {
    return sections.size() * kSectionHeaderBytes + points.size() * kStoredPointBytes;
  }
  [[nodiscard]] std::uint32_t byteOffsetOf(const ObjectSection& section) const {
    return static_cast<std::uint32_t>(sections.size() * kSectionHeaderBytes + section.firstPoint * kStoredPointBytes);
  }

  // Keeps the capacity.
  void clear() {
    sections.clear();
    points.clear();
  }

  bool operator==(const CoordBlock&) const = default;
};

// The inverse of CoordBlock::byteOffsetOf; nothing when no point can begin at that offset.
[[nodiscard]] std::optional<std::uint32_t> obj_PointIndexAt(std::size_t byteOffset, std::size_t sectionCount);

// Whether the block is within the limits and its sections' runs fill its points exactly.
[[nodiscard]] bool obj_IsValidCoordBlock(const CoordBlock& block);

// The flat form that hosts see, little-endian: the section headers {u32 point count, u16 hole count, u16 zero, four
// i32 bounds, u32 byte offset of the points}, then the points as pairs of i32.
[[nodiscard]] std::vector<std::uint8_t> obj_EncodeCoordBlock(const CoordBlock& block);

// Reads and validates the flat form, ignoring spare bytes behind the last point. No message is pushed on failure.
[[nodiscard]] std::optional<CoordBlock> obj_DecodeCoordBlock(std::span<const std::uint8_t> bytes,
                                                             std::size_t sectionCount);

}  // namespace zeph
