/*
 * Places and draws the labels of a map in stages. A pass begins, each layer is opened and collects
 * its objects as candidates by table, and then the labels of a group of layers are placed
 * together. Custom labels go first and are not tested; automatic ones are reused or built from the
 * candidates and must be accepted beside the current labels. The layer's counter, held against its
 * maximum, runs through the whole pass, and on through later passes that keep their labels.
 */
#include "display/labels/label_passes.h"

#include <algorithm>
#include <utility>

#include "display/drawing/incremental_draw.h"
#include "display/labels/label_manager.h"
#include "display/map/map_instance.h"
#include "frame/cancel.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

using Entry = LabelManager::Entry;

LabelManager& managerOf(const LabelSettings& settings) { return *settings.layer.map.view.labels; }

void drawCustomLabels(LabelSettings& settings) {
  LabelManager& manager = managerOf(settings);
  // Walks a copy of the keys, because setCurrent() moves entries between the lists that are being
  // listed.
  for (const LabelKey& key : manager.customLabelsOf(settings)) {
    const Entry& entry = *manager.find(key);
    if (entry.isHidden() || !rect_Overlap32(lbl_LabelRect(entry), manager.drawRect())) continue;
    // Counted against the maximum, though the maximum does not hold a custom label back.
    if (!manager.keepsLabels() && !entry.current) ++settings.counter;
    manager.setCurrent(entry, true);
    lbl_DrawLabel(entry);
  }
}

// Labels the candidates of one table.
class TableLabeller {
 public:
  TableLabeller(LabelSettings& settings, TableRecord& table)
      : settings_(settings),
        manager_(managerOf(settings)),
        table_(table),
        converter_(lbl_ConverterFor(settings.layer, table)) {}

  bool run(std::span<const LabelCandidate> candidates) {
    const TableLock lock(table_);
    // False ends the labelling of all the layers, as a cancel does; a scan that cannot begin only
    // passes over this table.
    if (!lock) return false;
    if (!cur_BeginObjectScan(cursor_, table_)) return true;

    for (const LabelCandidate& candidate : candidates) {
      if (settings_.counter >= settings_.maximum) break;
      if (map_PollCancel()) return false;
      const Entry* placed = place(candidate);
      // In a pass that keeps labels, drawKeptLabels() draws these later together with the older
      // ones.
      if (!placed || manager_.keepsLabels()) continue;
      lbl_DrawLabel(*placed);
      win_IncDrawTick();
    }
    return true;
  }

 private:
  // Null when the row gets no automatic label in this pass.
  const Entry* place(const LabelCandidate& candidate) {
    const LabelKey key = {&settings_, table_.id, candidate.row};
    const Entry* earlier = manager_.find(key);
    if (!earlier) return build(candidate);
    // drawCustomLabels() has already dealt with this row, whether its label was shown or not.
    if (earlier->isCustom()) return nullptr;
    // A label built for the present view is as good as a new one, so even a layer that replaces
    // labels on a view change reuses it.
    if (!settings_.replaceOnViewChange || earlier->builtFor == manager_.viewNumber()) return reuse(*earlier);

    // `earlier` dangles from here on; the key is a separate copy.
    manager_.remove(key);
    return build(candidate);
  }

  const Entry* reuse(const Entry& entry) {
    // A label already on the picture and clear of the area being drawn stays current without a new
    // test.
    if (entry.current && !rect_Overlap32(entry.object.mbr, manager_.drawRect())) return nullptr;
    const bool accepted = manager_.accepts(entry);
    // One that was current has been counted already.
    if (accepted && !entry.current) ++settings_.counter;
    manager_.setCurrent(entry, accepted);
    return accepted ? &entry : nullptr;
  }

  const Entry* build(const LabelCandidate& candidate) {
    // The other kinds are labelled at their reference point.
    const WithCoords coords = candidate.linear ? WithCoords::Yes : WithCoords::No;
    if (!cur_GotoRow(table_, candidate.row) || !cur_ReadRowObject(cursor_, candidate.row, coords, feature_)) {
      return nullptr;
    }
    auto label = lbl_BuildLabel(settings_, feature_, table_, converter_);
    // Tested before it is added, so a refused label enters neither list and uses up nothing of the
    // maximum.
    if (!label || !manager_.accepts(*label)) return nullptr;
    ++settings_.counter;
    return &manager_.add(std::move(*label));
  }

  LabelSettings& settings_;
  LabelManager& manager_;
  TableRecord& table_;
  const CSysConverter converter_;
  ObjectCursor cursor_;
  MapObject feature_;
};

void drawKeptLabels(LabelSettings& settings) {
  LabelManager& manager = managerOf(settings);
  // At the maximum the candidates were left before all their labels had been tested.
  const bool untested = settings.counter >= settings.maximum;
  for (const LabelKey& key : manager.automaticLabelsOf(settings)) {
    const Entry& entry = *manager.find(key);
    // The label is in the index itself, but is compared with the others only. With a maximum of 10
    // reached, a refused label brings the counter to 9; the place stays free for now, as the
    // candidates are used up.
    if (untested && !manager.accepts(entry)) {
      manager.setCurrent(entry, false);
      --settings.counter;
    } else {
      lbl_DrawLabel(entry);
      win_IncDrawTick();
    }
  }
}

bool drawAutomaticLabels(LabelSettings& settings) {
  // Takes the lists out of the settings, so that no candidate is handled twice, even when a cancel
  // leaves the loop early.
  for (auto& [table, candidates] : std::exchange(settings.rowLists, {})) {
    std::sort(candidates.begin(), candidates.end());
    // Drops a row offered more than once. Only neighbours are compared, hence the sort.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // A table closed since its rows were collected is passed over.
    if (table && !TableLabeller(settings, *table).run(candidates)) return false;
  }
  if (managerOf(settings).keepsLabels()) drawKeptLabels(settings);
  return true;
}

bool showsLabels(const Layer& layer) { return layer.labels && layer.labels->active; }

}  // namespace

void lbl_BeginLabelPass(MapInstance& map, const Rect16& drawRect, bool fromBottom) {
  LabelManager& manager = *map.view.labels;
  manager.beginPass(rect_Rect16To32(drawRect), fromBottom);
  for (const auto& layer : map.view.layers) {
    // Asked after beginPass(), which decides it. Where labels are kept, the count goes on from
    // those already placed.
    if (layer->labels && !manager.keepsLabels()) layer->labels->counter = 0;
  }
}

void lbl_JoinLabelPass(MapInstance& map, const Rect16& drawRect) {
  if (!map.view.labels->isRunning()) return lbl_BeginLabelPass(map, drawRect, /*fromBottom=*/false);
  map.view.labels->continuePass(rect_Rect16To32(drawRect));
}

void lbl_EndLabelPass(MapInstance& map) { map.view.labels->endPass(); }

void lbl_LayerBegin(Layer& layer) {
  if (!layer.labels) return;
  layer.labels->rowLists.clear();  // The last drawing may have been cancelled.
  const MapView& view = layer.map.view;
  // Settled once for the layer, before its candidates come: while it is false they are turned
  // away.
  layer.labels->active =
      layer_VisibleAtZoom(layer) && lbl_IsLabelZoom(*layer.labels, view.zoomAtLastChange, view.distanceFormat.units);
}

void lbl_LayerCandidate(Layer& layer, const MapObject& object) {
  LabelSettings* settings = layer.labels.get();
  if (!settings || !settings->active || !settings->autoLabel || object.kind() == ObjType::Text) return;

  // A table's objects come together.
  auto& lists = settings->rowLists;
  // Only the last list is looked at: objects of tables A, A, B make two lists, and a return to A
  // would start a third.
  if (lists.empty() || lists.back().table.get() != layer.table)
    lists.push_back({.table = layer.table, .candidates = {}});
  lists.back().candidates.push_back({.linear = obj_IsLinearKind(object), .row = static_cast<RowId>(object.user)});
}

bool lbl_LabelLayers(std::span<Layer* const> layers) {
  if (layers.empty()) return true;
  layers.front()
      ->map.view.labels->followView();  // Drawing a seamless layer closes the members that have left the view.

  // Custom labels of all the layers come before any automatic one, so that an automatic label of
  // the first layer already gives way to a custom label of the last.
  for (Layer* layer : layers) {
    if (showsLabels(*layer)) drawCustomLabels(*layer->labels);
  }
  // Stops at the first layer that fails, leaving the later ones without new automatic labels.
  return std::all_of(layers.begin(), layers.end(), [](Layer* layer) {
    return !showsLabels(*layer) || !layer->labels->autoLabel || drawAutomaticLabels(*layer->labels);
  });
}

}  // namespace zeph
