// Changing how a layer is labelled, and single labels. The map's resolution must be current.
//
// The rectangles returned are the parts of the window that have to be drawn again.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "display/labels/label_settings.h"

namespace zeph {

class MapObject;
struct MapInstance;

// In these three records, what is left out stays as it is.

// What can be set for a whole layer as well as for one label.
struct LabelStyle {
  std::optional<std::uint16_t> position;
  std::optional<FontStyle> font;
  std::optional<PenStyle> pen;
  std::optional<LabelLineKind> lineType;
  std::optional<std::uint16_t> offset;
  std::optional<bool> followLine;
};

enum class CustomLabels : std::uint8_t { Restyle, Rebuild, Drop };

struct LayerLabelInfo : LabelStyle {
  bool defaultFont = false;  // gives up the layer's own font
  std::optional<bool> visible;
  std::optional<LabelZoomRange> zoomRange;  // takes the place of `visible`
  std::optional<bool> autoLabel;
  std::optional<bool> noOverlap;
  std::optional<bool> noDuplicates;
  std::optional<bool> replaceOnViewChange;
  std::optional<std::int32_t> maximum;
  std::optional<CompiledExpr> expression;

  CustomLabels customLabels = CustomLabels::Restyle;
  const TableRecord* onlyTable = nullptr;  // whose custom labels alone are rebuilt or dropped
};

// Points are in the table's integer space.
struct LabelInfo : LabelStyle {
  std::optional<std::string> text;
  std::optional<std::int16_t> angle;
  std::optional<Segment32> segment;  // of the feature: the label takes its angle, and points to its own anchor
  std::optional<Point32> anchor;
  std::optional<Point32> lineEnd;
  std::optional<bool> visible;
};

// Custom labels take on whatever they have not been given themselves. An offset above kMaxLabelOffset and an expression
// that does not suit the table fail, and leave the later settings and the custom labels as they were.
[[nodiscard]] bool lbl_ApplyLabelInfo(Layer& layer, const LayerLabelInfo& info);

// Edits the label of a row of the layer's table or of a member. A row without a label gets one, wherever that lies.
// Nothing when it cannot.
[[nodiscard]] std::optional<Rect32> lbl_EditLabel(Layer& layer, TableRecord& table, RowId row, const LabelInfo& info);

// Shows the label of a feature at a point of the window, or as near to it as is on the feature. Nothing while the layer
// shows no labels.
[[nodiscard]] std::optional<Rect32> lbl_LabelAtPoint(Layer& layer, TableRecord& table, const MapObject& feature,
                                                     Point32 point);

// After rows were added, changed or deleted: their labels are built anew in every layer of the table, and keep their
// edits. With no rows it is all the custom labels. Nothing when no label came or went.
std::optional<Rect32> lbl_RelabelFeatures(MapInstance& map, TableRecord& table, std::span<const RowId> rows);
inline std::optional<Rect32> lbl_RelabelFeature(MapInstance& map, TableRecord& table, RowId row) {
  return lbl_RelabelFeatures(map, table, {&row, 1});
}

}  // namespace zeph
