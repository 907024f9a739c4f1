/*
 * Translates sections and points to and from one flat byte block, and checks that the sections
 * share out the points exactly. Decoding turns stored byte offsets into point indexes and ends
 * with the same validity check that other callers can use. Encoding does not check its input.
 */
#include "geometry/coord_block.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/byte_io.h"

namespace zeph {

// With 2 sections the headers take 56 bytes, so offset 72 gives (72 - 56) / 8 = point 2, while 60
// falls inside a point and gives nothing. The number of points is not known here, so an index past
// the end is left to obj_IsValidCoordBlock.
std::optional<std::uint32_t> obj_PointIndexAt(std::size_t byteOffset, std::size_t sectionCount) {
  const std::size_t headerBytes = sectionCount * kSectionHeaderBytes;
  if (byteOffset < headerBytes || byteOffset > kMaxCoordBlockBytes) return std::nullopt;
  if ((byteOffset - headerBytes) % kStoredPointBytes != 0) return std::nullopt;
  return static_cast<std::uint32_t>((byteOffset - headerBytes) / kStoredPointBytes);
}

bool obj_IsValidCoordBlock(const CoordBlock& block) {
  if (block.sections.size() > kMaxSections || block.byteSize() > kMaxCoordBlockBytes) return false;

  const auto runsFillPoints = [&](std::span<const ObjectSection> inPointOrder) {
    std::size_t next = 0;
    for (const ObjectSection& section : inPointOrder) {
      if (section.firstPoint != next) return false;
      next += section.pointCount;
    }
    return next == block.points.size();
  };
  if (runsFillPoints(block.sections)) return true;

  // Every object read from a file passes here, so the usual few sections are sorted without allocating.
  constexpr std::size_t kFewSections = 32;
  std::array<ObjectSection, kFewSections> few;
  // Stays empty up to 32 sections, which is how the next line chooses the buffer.
  std::vector<ObjectSection> many(block.sections.size() > few.size() ? block.sections.size() : 0);
  const auto sorted = many.empty() ? std::span(few).first(block.sections.size()) : std::span(many);
  std::copy(block.sections.begin(), block.sections.end(), sorted.begin());
  std::sort(sorted.begin(), sorted.end(), [](const ObjectSection& a, const ObjectSection& b) {
    // The count breaks ties: an empty section at 5 must sort before a run of 3 at 5, or the
    // running total would already be 8 when it is reached.
    return std::pair(a.firstPoint, a.pointCount) < std::pair(b.firstPoint, b.pointCount);
  });
  return runsFillPoints(sorted);
}

std::vector<std::uint8_t> obj_EncodeCoordBlock(const CoordBlock& block) {
  Bytes bytes(block.byteSize());
  ByteWriter out(bytes);
  for (const ObjectSection& section : block.sections) {
    out.u32(section.pointCount);
    out.u16(section.holeCount);
    out.u16(0);
    out.rect32(section.mbr);
    out.u32(block.byteOffsetOf(section));
  }
  for (const Point32 point : block.points) out.point32(point);
  return bytes;
}

std::optional<CoordBlock> obj_DecodeCoordBlock(std::span<const std::uint8_t> bytes, std::size_t sectionCount) {
  // Dividing avoids an overflowing product and bounds the resize below: 100 bytes allow at most 3
  // sections.
  if (sectionCount > bytes.size() / kSectionHeaderBytes) return std::nullopt;

  ByteReader in(bytes);
  CoordBlock block;
  block.sections.resize(sectionCount);
  std::size_t pointCount = 0;
  for (ObjectSection& section : block.sections) {
    section.pointCount = in.u32();
    section.holeCount = in.u16();
    in.skip(sizeof(std::uint16_t));
    section.mbr = in.rect32();
    const auto firstPoint = obj_PointIndexAt(in.u32(), sectionCount);
    if (!firstPoint) return std::nullopt;
    section.firstPoint = *firstPoint;
    pointCount += section.pointCount;
  }

  // Checked before the resize, so that false counts cannot demand more memory than the input
  // justifies.
  if (pointCount > in.remaining() / kStoredPointBytes) return std::nullopt;
  block.points.resize(pointCount);
  for (Point32& point : block.points) point = in.point32();
  if (!obj_IsValidCoordBlock(block)) return std::nullopt;
  return block;
}

}  // namespace zeph
