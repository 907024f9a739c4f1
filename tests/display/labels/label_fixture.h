/*
 * Gives label tests a map with a labelled point layer at a known scale, and ways to read back what
 * the label manager has placed. Labels exist only after a drawing, so a test draws first and then
 * looks at the texts or at the label of one row.
 */
#pragma once

#include "display/labels/label_edits.h"
#include "display/labels/label_manager.h"
#include "display/map_fixture.h"

namespace zeph::test {

using Texts = std::vector<std::string>;

inline MapObject pointAt(double x, double y) { return obj_NewPoint(degrees(x, y)); }

// The window shows 40 by 20 degrees about (0, 0), at ten pixels a degree.
class LabelFixture : public MapFixture {
 protected:
  // With automatic labels.
  Layer& addLayer(const std::vector<Row>& rows, const std::string& name = "places") {
    Layer& layer = map.add(*tables.emplace_back(
        folder / name, std::vector<ColumnDef>{{"name", ValueKind::Text, 20}, {"code", ValueKind::Integer}}, rows));
    map.show({-20, -10, 20, 10});
    ZephLayerInfo info{};
    info.autoLabel = 1;
    EXPECT_TRUE(CVSetLabelInfo(map, layer.handle, ZEPH_LABEL_INFO_AUTOMATIC, &info));
    return layer;
  }

  LabelManager& manager() const { return *map.instance().view.labels; }

  // Lists the texts in the manager's order without drawing, which shows what an edit did by
  // itself.
  Texts placed() const {
    Texts texts;
    for (const PlacedLabel& label : manager().current()) texts.push_back(label.object.text().string);
    return texts;
  }

  Texts drawn() const {
    map.draw();
    return placed();
  }

  // Throws when the row has no label, so a test stops there instead of using a null pointer. The
  // result refers to the manager's own label: copy what has to be compared after a later edit.
  const PlacedLabel& labelOf(const Layer& layer, RowId row) const {
    const PlacedLabel* label = manager().find({layer.labels.get(), layer.table->id, row});
    if (!label) throw std::runtime_error("the row has no label");
    return *label;
  }

  void drawPart(const Rect32& rect, bool last = true) const {
    CVDrawMap(map, map.context(), map.context(), 0, 0, &rect, ZEPH_DRAW_ALL, last);
  }
};

}  // namespace zeph::test
