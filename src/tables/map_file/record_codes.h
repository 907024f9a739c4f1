// The first byte of an object record says what it holds and in which of three forms.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/map_object.h"

namespace zeph {

// Each value is the code of the compact form; the other two forms follow it.
enum class RecordKind : std::uint8_t {
  VectorPoint = 1,
  Line = 4,
  SimplePolyline = 7,  // one section, and so no section directory
  Arc = 10,
  Region = 13,
  Text = 16,
  Rectangle = 19,
  RoundedRectangle = 22,
  Ellipse = 25,
  Frame = 28,
  PieChart = 31,
  BarChart = 34,
  Polyline = 37,
  FontPoint = 40,
  BitmapPoint = 43,
  LongRegion = 46,  // the long forms count a section's points in 32 bits
  LongPolyline = 49,
};

enum class RecordForm : std::uint8_t {
  Compact,  // coordinates are 16-bit offsets from a base point
  Wide,     // coordinates have 32 bits
  Inline,   // so do these, and the styles stand in the record in place of table indexes
};

inline constexpr std::uint8_t kFirstUnknownRecordCode = 52;

constexpr bool mapf_IsKnownRecordCode(std::uint8_t code) { return code > 0 && code < kFirstUnknownRecordCode; }

constexpr std::uint8_t mapf_RecordCode(RecordKind kind, RecordForm form) {
  return static_cast<std::uint8_t>(static_cast<int>(kind) + static_cast<int>(form));
}

// Of a known code.
constexpr RecordForm mapf_RecordForm(std::uint8_t code) { return static_cast<RecordForm>((code - 1) % 3); }
constexpr RecordKind mapf_RecordKind(std::uint8_t code) { return static_cast<RecordKind>(code - (code - 1) % 3); }

constexpr ObjType mapf_ObjTypeOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::VectorPoint:
    case RecordKind::FontPoint:
    case RecordKind::BitmapPoint: return ObjType::Point;
    case RecordKind::Line: return ObjType::Line;
    case RecordKind::Arc: return ObjType::Arc;
    case RecordKind::SimplePolyline:
    case RecordKind::Polyline:
    case RecordKind::LongPolyline: return ObjType::Polyline;
    case RecordKind::Region:
    case RecordKind::LongRegion: return ObjType::Region;
    case RecordKind::Text: return ObjType::Text;
    case RecordKind::Rectangle: return ObjType::Rectangle;
    case RecordKind::RoundedRectangle: return ObjType::RoundedRectangle;
    case RecordKind::Ellipse: return ObjType::Ellipse;
    case RecordKind::Frame: return ObjType::Frame;
    case RecordKind::PieChart: return ObjType::PieChart;
    case RecordKind::BarChart: return ObjType::BarChart;
  }
  return ObjType::None;
}

constexpr bool mapf_IsPoly(RecordKind kind) {
  return mapf_ObjTypeOf(kind) == ObjType::Polyline || mapf_ObjTypeOf(kind) == ObjType::Region;
}

constexpr bool mapf_HasCoordData(RecordKind kind) {
  return mapf_IsPoly(kind) || kind == RecordKind::Text || kind == RecordKind::PieChart || kind == RecordKind::BarChart;
}

// The bytes by which a short form's sizes and offsets fall below those of the flat coordinate block.
constexpr std::uint32_t mapf_SectionDirSize(std::size_t sectionCount, RecordKind kind) {
  const bool isLong = kind == RecordKind::LongRegion || kind == RecordKind::LongPolyline;
  return isLong ? 0 : static_cast<std::uint32_t>(4 * sectionCount);
}

// The table with which every map file begins, so that a reader can step over records it does not know.
struct RecordLengths {
  static constexpr std::uint8_t kHasCoordData = 0x80;

  std::array<std::uint8_t, 256> bytes{};

  constexpr std::uint32_t of(std::uint8_t code) const { return bytes[code] & ~kHasCoordData; }
};

inline constexpr std::uint8_t kRecordTableVersion = '3';

inline constexpr RecordLengths kRecordLengths = [] {
  RecordLengths table{{0,  10, 14, 21, 14, 22, 27, 34, 38, 43, 26, 42, 47, 37, 41, 53, 39, 53,
                       89, 15, 23, 35, 19, 31, 43, 15, 23, 35, 79, 87, 99, 28, 36, 41, 32, 40,
                       45, 36, 40, 45, 22, 26, 57, 13, 17, 55, 37, 41, 53, 36, 40, 45}};
  for (std::uint8_t code = 1; code < kFirstUnknownRecordCode; ++code) {
    if (mapf_HasCoordData(mapf_RecordKind(code))) table.bytes[code] |= RecordLengths::kHasCoordData;
  }
  return table;
}();

}  // namespace zeph
