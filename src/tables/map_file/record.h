// An object record, field by field. It can be moved to another block without a look at its styles or its points.
#pragma once

#include <array>
#include <cstdint>

#include "tables/map_file/record_codes.h"
#include "tables/map_file/style_tables.h"

namespace zeph {

// Every record begins with its code and a word that holds its row id and this mark.
inline constexpr std::uint32_t kRecordRowAt = 1;
inline constexpr std::uint32_t kRecordHeaderSize = 5;
inline constexpr std::uint32_t kRecordDeleted = 1u << 30;

// A polyline's or region's size word.
inline constexpr std::uint32_t kRecordSmooth = 1u << 31;
inline constexpr std::uint32_t kRecordSizeMask = (1u << 23) - 1;

// The inline form stores the bytes, the other forms the index.
struct RecordStyle {
  std::uint8_t index = 0;
  StyleBytes bytes{};
};

// Only the fields that its kind stores have a meaning.
struct Record {
  RecordKind kind = RecordKind::VectorPoint;
  RecordForm form = RecordForm::Compact;
  std::uint32_t rowId = 0;

  Rect32 rect{};    // the bounds; the frame of a text
  Point32 point{};  // a point's position, a line's start, a label point, the end of a label line
  Point32 end{};    // of a line
  Rect32 frame{};   // of an arc's ellipse
  std::int16_t angle = 0;
  std::int16_t endAngle = 0;
  std::int32_t width = 0;   // of rounded corners, of a bar
  std::int32_t height = 0;  // of rounded corners; of a text, or its font size
  Point32 anchor{};         // of a chart; never packed

  std::uint32_t dataPosition = 0;  // of the coordinate data
  std::uint32_t sizeWord = 0;      // polylines and regions
  std::uint16_t count = 0;         // of sections, of a text's bytes, of chart items
  std::uint32_t flags = 0;         // text options, bitmap options, a frame's or a chart's flag

  std::uint8_t character = 0;  // of a font symbol
  std::uint8_t pointSize = 0;
  PackedFont font{};
  std::array<std::uint8_t, 60> frameText{};

  std::array<RecordStyle, kStyleKinds> styles{};

  std::uint8_t code() const { return mapf_RecordCode(kind, form); }
  RecordStyle& style(StyleKind which) { return styles[mapf_TableIndex(which)]; }
  const RecordStyle& style(StyleKind which) const { return styles[mapf_TableIndex(which)]; }
};

// The styles that a kind of record names, in their stored order.
std::span<const StyleKind> mapf_RecordStyles(RecordKind kind);

// The rectangle under which the record is filed.
Rect32 mapf_RecordBounds(const Record& record);

// Makes the form compact when every stored coordinate fits, else wide. The inline form stays, and so does that of a
// polyline or region, which does not depend on the block.
void mapf_FitRecordCode(Record& record, Point32 blockBase);

// Whether a polyline's or region's record could be compact.
bool mapf_PolyFitsCompact(const Record& record);

// `bytes` is one whole record of a known code, as long as the file's table says.
void mapf_DecodeRecord(ByteSpan bytes, Point32 blockBase, Record& record);
void mapf_EncodeRecord(const Record& record, Point32 blockBase, MutableByteSpan bytes);

}  // namespace zeph
