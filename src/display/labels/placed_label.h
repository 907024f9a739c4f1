// One label: making it for a feature, laying it out for a view, and drawing it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "display/drawing/text_objects.h"
#include "display/labels/label_settings.h"
#include "geometry/map_object.h"
#include "platform/flags.h"

namespace zeph {

// What has been set on one label. A label with any of these is a custom label: it outlives the passes that do not
// show it, and its row is not labelled automatically.
enum class LabelEdits : std::uint16_t {
  None = 0,
  Position = 0x2,
  Font = 0x4,
  Pen = 0x8,
  Text = 0x10,
  Angle = 0x20,
  Anchor = 0x40,
  LineType = 0x80,
  Offset = 0x100,
  FollowLine = 0x200,
  LineEnd = 0x400,
  Hidden = 0x800,
};
ZEPH_FLAGS(LabelEdits)

// A layer has at most one label for a row.
struct LabelKey {
  const LabelSettings* settings = nullptr;
  TableId table = kNoTable;
  RowId row = 0;

  bool operator==(const LabelKey&) const = default;
};

struct PlacedLabel {
  [[nodiscard]] RowId row() const { return static_cast<RowId>(object.user); }
  [[nodiscard]] LabelKey key() const;
  [[nodiscard]] bool isCustom() const { return edits != LabelEdits::None; }
  [[nodiscard]] bool isHidden() const { return has(edits, LabelEdits::Hidden); }

  LabelSettings* settings = nullptr;
  TableRef table;
  LabelEdits edits = LabelEdits::None;

  // In the table's integer space.
  Point32 anchor{};
  Point32 lineEnd{};

  // A text. Its corners, their bounds and the end of its line are in window coordinates, set by lbl_LayOut.
  MapObject object{ObjType::Text};

  // Keeps the table open while a custom label is on a member of a seamless table.
  std::shared_ptr<void> memberHold;
};

// The label of a feature, on whose row the table stands. Nothing when its text is empty.
[[nodiscard]] std::optional<PlacedLabel> lbl_BuildLabel(LabelSettings& settings, const MapObject& feature,
                                                        TableRecord& table, const CSysConverter& converter);

// The angle at which a text along the segment is read from left to right.
[[nodiscard]] std::int16_t lbl_FollowAngle(const Segment32& segment, const CSysConverter& converter);

// With the justification that goes with it.
void lbl_SetPosition(TextShape& text, std::uint16_t position);

// From the display to the layer's table, or to one of its members.
[[nodiscard]] CSysConverter lbl_ConverterFor(const Layer& layer, TableRecord& table);

// Places the label at the current view.
void lbl_LayOut(PlacedLabel& label, const CSysConverter& converter);

// The part of the window that the text and its line cover.
[[nodiscard]] Rect32 lbl_LabelRect(const PlacedLabel& label);
// The same, with room for the width of the line and for its arrow.
[[nodiscard]] Rect32 lbl_GrownLabelRect(const PlacedLabel& label);

[[nodiscard]] bool lbl_Overlap(const PlacedLabel& a, const PlacedLabel& b);

void lbl_DrawLabel(const PlacedLabel& label);

}  // namespace zeph
