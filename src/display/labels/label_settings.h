// How a layer is labelled. To change that for the host, use label_edits.h, which keeps the placed labels in step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/row_id_list.h"
#include "frame/styles/style_records.h"
#include "frame/units.h"
#include "geometry/shapes.h"
#include "language/expressions/byte_code.h"
#include "tables/registry/table_ref.h"

namespace zeph {

struct Layer;

inline constexpr std::size_t kMaxLabelText = 255;
inline constexpr std::uint16_t kMaxLabelOffset = 50;

enum class LabelVisibility : std::int8_t { Never = -1, InZoomRange = 0, Always = 1 };

struct LabelZoomRange {
  double minimum = 0;
  double maximum = 100000;

  bool operator==(const LabelZoomRange&) const = default;
};

struct LabelOptions {
  std::optional<FontStyle> font;  // by default the library's
  PenStyle pen{};
  LabelLineKind lineType = LabelLineKind::None;  // for a label that is moved away from its feature
  std::uint16_t position = 0;                    // a TextPosition, as the host gave it
  std::uint16_t offset = 2;                      // points
  bool followLine = false;

  bool autoLabel = false;
  bool noOverlap = true;
  bool noDuplicates = true;
  bool replaceOnViewChange = false;  // labels are built anew for each view instead of being reused
  std::int32_t maximum = INT32_MAX;

  LabelVisibility visibility = LabelVisibility::Always;
  LabelZoomRange zoomRange;
  std::optional<DistanceUnit> zoomUnit;

  bool operator==(const LabelOptions&) const = default;
};

// A row that has been drawn and waits for its label. The order is that of labelling: linear features come last.
struct LabelCandidate {
  bool linear = false;
  RowId row = 0;

  auto operator<=>(const LabelCandidate&) const = default;
};

struct LabelRowList {
  TableRef table;
  std::vector<LabelCandidate> candidates;  // as drawn
};

// Owned by its layer. Destroying it removes the layer's labels from the map.
struct LabelSettings : LabelOptions {
  explicit LabelSettings(Layer& owner) : layer(owner) {}
  LabelSettings(const LabelSettings&) = delete;
  LabelSettings& operator=(const LabelSettings&) = delete;
  ~LabelSettings();

  Layer& layer;

  CompiledExpr expression;  // with its names unbound; missing when there is none
  // Its copy for `boundTable`; null when that lacks a column. Shared, since evaluating may call the host.
  std::shared_ptr<CompiledExpr> bound;
  TableId boundTable = kNoTable;

  // The state of the labelling pass.
  std::vector<LabelRowList> rowLists;  // one for each table that the layer has drawn
  std::int32_t counter = 0;            // of the labels placed
  bool active = false;                 // it was last drawn at a zoom at which it shows labels
};

// Gives a layer the settings that suit its table; none for a layer without a table, or with a raster or auxiliary one.
void lbl_InitLayerLabels(Layer& layer);

// The first text column, else the first number or date; missing when there is neither.
[[nodiscard]] CompiledExpr lbl_DefaultExpression(const TableRecord& table);

// Stores the expression, and says whether it could be bound to the table.
[[nodiscard]] bool lbl_SetExpression(LabelSettings& settings, const TableRecord& table, CompiledExpr expression);

// The label expression bound to a table, by default the layer's current one. Null when the layer has no labels or no
// expression, or the table lacks a column. Whoever renumbers columns changes the references in it.
[[nodiscard]] std::shared_ptr<CompiledExpr> lbl_GetExpression(const Layer& layer, const TableRecord* table = nullptr);

// The label of the table's current row; nothing when it would be empty.
[[nodiscard]] std::optional<std::string> lbl_EvaluateText(const Layer& layer, const TableRecord& table);

[[nodiscard]] FontStyle lbl_GetFont(const LabelOptions& options);

// Whether labels are shown at that zoom. The range takes on the unit.
[[nodiscard]] bool lbl_IsLabelZoom(LabelOptions& options, double zoom, DistanceUnit unit);

}  // namespace zeph
