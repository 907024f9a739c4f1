/*
 * Gathers lines while a map is drawn and draws them later, grouped by pattern and colour. Within a
 * group, one layer of the pattern is drawn for all lines before the next begins, so that a lower
 * layer of one line does not cover an upper layer of another. Batches split a group by table and
 * width, which lets each be read with one cursor and drawn in one style.
 */
#include "display/drawing/deferred_lines.h"

#include <algorithm>

#include "display/drawing/draw_object.h"
#include "display/drawing/incremental_draw.h"
#include "display/styles/lines/line_styles.h"
#include "frame/cancel.h"
#include "tables/cursors/object_cursor.h"

namespace zeph {

void DeferredLines::add(TableRecord& table, const CSysConverter& converter, RowId row, const PenStyle& pen) {
  // Only the last source is compared, so rows should come table by table: the order A, A, B, A
  // makes three sources. The converter is the one given with the source's first row.
  if (sources_.empty() || sources_.back().table.get() != &table) sources_.push_back({table, converter});
  const std::size_t source = sources_.size() - 1;

  const auto pattern = static_cast<std::uint8_t>(pen.pattern);
  // The size is the index that a new group is about to get, so the group must be added straight
  // after. Indices stay valid when the vector grows.
  const auto [entry, isNew] = groupIndex_.try_emplace({pattern, pen.colour}, groups_.size());
  if (isNew) groups_.push_back({pattern, pen.colour, {}});

  std::vector<Batch>& batches = groups_[entry->second].batches;
  // Rows are always added to the newest source, so a matching batch can only be among the last
  // ones.
  const auto batch = std::find_if(batches.rbegin(), batches.rend(),
                                  [&](const Batch& b) { return b.source == source && b.width == pen.width; });
  if (batch == batches.rend()) {
    batches.push_back({source, pen.width, {row}});
  } else {
    batch->rows.push_back(row);
  }
}

bool DeferredLines::draw(DrawState& state) {
  for (Group& group : groups_) {
    if (map_PollCancel()) return false;
    // Rows are read and drawn in ascending order, whatever the order in which they were added.
    for (Batch& batch : group.batches) std::sort(batch.rows.begin(), batch.rows.end());

    for (int layer = 0; layer < lsty_LayerCount(group.pattern); ++layer) {
      // Has to live until all batches of the group have drawn this layer.
      const InterleavePass pass(layer);
      for (const Batch& batch : group.batches) {
        if (!drawBatch(state, group, batch)) return false;
      }
    }
  }
  return true;
}

bool DeferredLines::drawBatch(DrawState& state, const Group& group, const Batch& batch) const {
  const Source& source = sources_[batch.source];
  ObjectCursor cursor;
  if (!cur_BeginObjectScan(cursor, *source.table)) return false;

  const StyleBlock style = {.linePen = {.width = batch.width, .pattern = group.pattern, .colour = group.colour}};
  MapObject object;
  for (const RowId row : batch.rows) {
    // One row that cannot be read ends the whole drawing, as draw passes the failure on.
    if (!cur_ReadRowObject(cursor, row, WithCoords::Yes, object)) return false;
    draw_Object(state, object, source.converter, style);
    win_IncDrawTick();
  }
  return true;
}

}  // namespace zeph
