/*
 * Copies a layer's label settings to and from a host's LayerInfoEx, field by field as a bit mask
 * asks. Reading starts from the layer's own options, or from kNoLabels when it has none, and
 * leaves fields outside the mask as the caller had them. Writing gathers the masked fields in one
 * LayerLabelInfo and hands that to lbl_ApplyLabelInfo in a single call. Visibility has helpers of
 * its own both ways, since that one setting is spread over two flag words and two zoom limits.
 */
#include "display/labels/label_record.h"

#include <algorithm>

#include "display/labels/label_edits.h"
#include "display/map/map_instance.h"
#include "display/styles/exported_styles.h"
#include "language/expressions/compiler.h"
#include "language/expressions/writer.h"
#include "messages/runtime.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// A default LabelOptions has an offset of 2, both checks on and a maximum of INT32_MAX, so these
// are zeroed by name. The zoom range keeps its maximum of 100000, which is never copied out
// because the visibility is not InZoomRange.
constexpr LabelOptions kNoLabels = {.font = std::nullopt,
                                    .offset = 0,
                                    .noOverlap = false,
                                    .noDuplicates = false,
                                    .maximum = 0,
                                    .visibility = LabelVisibility::Never,
                                    .zoomRange = {},
                                    .zoomUnit = std::nullopt};

void setBits(std::uint32_t& word, std::uint32_t bits, bool on) { word = on ? word | bits : word & ~bits; }

void getVisibility(const LabelOptions& options, std::uint32_t mask, LayerInfoEx& info) {
  const bool byZoom = options.visibility == LabelVisibility::InZoomRange;
  if (mask & ZEPH_LABEL_INFO_BY_ZOOM) setBits(info.labelZoomFlags, ZEPH_LABEL_BY_ZOOM, byZoom);
  if (mask & ZEPH_LABEL_INFO_SHOWN) {
    setBits(info.labelFlags, ZEPH_LABEL_SHOWN,
            options.visibility == LabelVisibility::Always || (info.labelZoomFlags & ZEPH_LABEL_BY_ZOOM));
  }
  // For any other visibility the limits in the record stay as the caller left them.
  if (byZoom && (mask & ZEPH_LABEL_INFO_ZOOM_MINIMUM)) info.labelZoomMinimum = options.zoomRange.minimum;
  if (byZoom && (mask & ZEPH_LABEL_INFO_ZOOM_MAXIMUM)) info.labelZoomMaximum = options.zoomRange.maximum;
}

void setVisibility(LayerLabelInfo& change, std::uint32_t mask, const LayerInfoEx& info) {
  const bool byZoom = (info.labelZoomFlags & ZEPH_LABEL_BY_ZOOM) != 0;
  // Turning the zoom flag off leaves the shown flag to decide, so that flag is read even if the
  // mask names only the zoom flag.
  if ((mask & ZEPH_LABEL_INFO_SHOWN) || ((mask & ZEPH_LABEL_INFO_BY_ZOOM) && !byZoom)) {
    change.visible = (info.labelFlags & ZEPH_LABEL_SHOWN) != 0;
  }
  // One limit in the mask is enough to take both from the record, so a host that changes the
  // minimum must fill in the maximum too.
  if ((mask & (ZEPH_LABEL_INFO_ZOOM_MINIMUM | ZEPH_LABEL_INFO_ZOOM_MAXIMUM)) ||
      ((mask & ZEPH_LABEL_INFO_BY_ZOOM) && byZoom)) {
    change.zoomRange = LabelZoomRange{info.labelZoomMinimum, info.labelZoomMaximum};
  }
}

// By way of its text, which gives it back the names that suit any table with such columns. The names are those that
// find its columns in the layer's table.
std::optional<CompiledExpr> unboundExpression(const Layer& layer, BoundColumnId id) {
  const CompiledExpr* bound = bind_GetColumnExpr(layer.map.boundColumns, id);
  if (!bound) return fail(msg::InvalidArgument, "bound column");
  const TableRecord* table = layer_GetTable(layer);
  const auto written = table ? expr_ToText(*bound, std::string::npos, {&table->id, 1}) : expr_ToText(*bound);
  // A failure to write or to compile the text comes back as nothing, just like an unknown column.
  return written ? expr_CompileText(written->text) : std::nullopt;
}

}  // namespace

void api_GetLabelInfo(const Layer& layer, std::uint32_t mask, LayerInfoEx& info) {
  const LabelOptions& options = layer.labels ? *layer.labels : kNoLabels;
  if (mask & ZEPH_LABEL_INFO_AUTOMATIC) info.autoLabel = options.autoLabel;
  if (mask & ZEPH_LABEL_INFO_LINE_TYPE) {
    // The code goes in unshifted, so the values of LabelLineKind must fit the bits of
    // ZEPH_LABEL_LINE_TYPE; api_SetLabelInfo reads them back the same way.
    info.labelFlags = (info.labelFlags & ~ZEPH_LABEL_LINE_TYPE) | toCode(options.lineType);
  }
  if (mask & ZEPH_LABEL_INFO_FONT) api_FontToRecord(info.labelFont, options.font.value_or(FontStyle{}));
  if (mask & ZEPH_LABEL_INFO_PEN) api_PenToRecord(info.labelPen, options.pen);
  if (mask & ZEPH_LABEL_INFO_FOLLOW_LINE) setBits(info.labelFlags, ZEPH_LABEL_FOLLOWS_LINE, options.followLine);
  if (mask & ZEPH_LABEL_INFO_POSITION) info.labelPosition = options.position;
  getVisibility(options, mask, info);
  if (mask & ZEPH_LABEL_INFO_MAXIMUM) {
    // The record has 16 bits for this: the default of INT32_MAX reads as 32767.
    info.labelMaximum = static_cast<std::int16_t>(std::clamp(options.maximum, INT16_MIN, INT16_MAX));
  }
  if (mask & ZEPH_LABEL_INFO_OFFSET) info.labelOffset = options.offset;
  if (mask & ZEPH_LABEL_INFO_NO_OVERLAP) info.noOverlap = options.noOverlap;
  if (mask & ZEPH_LABEL_INFO_NO_DUPLICATES) info.noDuplicates = options.noDuplicates;
}

bool api_SetLabelInfo(Layer& layer, std::uint32_t mask, const LayerInfoEx& info) {
  LayerLabelInfo change;
  if (mask & ZEPH_LABEL_INFO_COLUMN) {
    // Comes first because it can fail, and nothing has reached the layer until lbl_ApplyLabelInfo
    // is called.
    change.expression = unboundExpression(layer, info.labelColumn);
    if (!change.expression) return false;
  }
  if (mask & ZEPH_LABEL_INFO_AUTOMATIC) change.autoLabel = info.autoLabel != 0;
  if (mask & ZEPH_LABEL_INFO_LINE_TYPE) change.lineType = LabelLineKind(info.labelFlags & ZEPH_LABEL_LINE_TYPE);
  if (mask & ZEPH_LABEL_INFO_FONT) change.font = api_FontFromRecord(info.labelFont);
  if (mask & ZEPH_LABEL_INFO_PEN) change.pen = api_PenFromRecord(info.labelPen);
  if (mask & ZEPH_LABEL_INFO_FOLLOW_LINE) change.followLine = (info.labelFlags & ZEPH_LABEL_FOLLOWS_LINE) != 0;
  // Not checked here; lbl_SetPosition treats a code that it does not know as the centre.
  if (mask & ZEPH_LABEL_INFO_POSITION) change.position = static_cast<std::uint16_t>(info.labelPosition);
  setVisibility(change, mask, info);
  if (mask & ZEPH_LABEL_INFO_MAXIMUM) change.maximum = info.labelMaximum;
  if (mask & ZEPH_LABEL_INFO_OFFSET) change.offset = info.labelOffset;
  if (mask & ZEPH_LABEL_INFO_NO_OVERLAP) change.noOverlap = info.noOverlap != 0;
  if (mask & ZEPH_LABEL_INFO_NO_DUPLICATES) change.noDuplicates = info.noDuplicates != 0;
  return lbl_ApplyLabelInfo(layer, change);
}

}  // namespace zeph
