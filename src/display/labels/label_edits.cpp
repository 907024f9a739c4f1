/*
 * Changes the labels of a view, one by one or for a whole layer, and reports what has to be drawn
 * again. A label keeps flags for the fields edited by hand; applyEdits sets them, restyle leaves
 * such fields alone, and rebuild carries them over to a fresh label. The entry points hold a
 * LabelEditing while they work, and measure a label's old rectangle before they change it, because
 * the vacated place must be redrawn too. The label manager owns the entries, so they are looked up
 * again by key after changes.
 */
#include "display/labels/label_edits.h"

#include "display/labels/label_manager.h"
#include "display/map/layer_list.h"
#include "display/map/layer_members.h"
#include "frame/errors.h"
#include "geometry/measures/distance.h"
#include "geometry/relations/containment.h"
#include "messages/labels.h"
#include "platform/scope_exit.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

using Entry = LabelManager::Entry;

// For its life the labels fit the view, and the host, which may be asked for their texts, cannot take a layer away.
class [[nodiscard]] LabelEditing {
 public:
  // The mark is set before followView(), which may already ask the host for texts. Nested use, as
  // when lbl_LabelAtPoint calls lbl_EditLabel, puts back the value found, so the outer mark lasts.
  explicit LabelEditing(MapInstance& map) : busy_(map.beingDrawn, true) { map.view.labels->followView(); }

 private:
  ScopedValue<bool> busy_;
};

template <class Field, class T>
void assign(Field& field, const std::optional<T>& value) {
  if (value) field = *value;
}

std::optional<Rect32> unlessEmpty(const Rect32& rect) {
  return rect == kEmptyRect32 ? std::nullopt : std::optional(rect);
}

// ---- One label

// Sets the fields that are given and not `locked`, and says which they were.
LabelEdits setFields(PlacedLabel& label, const LabelInfo& info, LabelEdits locked) {
  LabelEdits changed = LabelEdits::None;
  const auto takes = [&](const auto& value, LabelEdits edit) {
    // An absent value and a locked field are treated alike: nothing is written and no flag is
    // returned.
    if (!value || has(locked, edit)) return false;
    changed |= edit;
    return true;
  };

  TextShape& text = label.object.text();
  if (takes(info.position, LabelEdits::Position)) lbl_SetPosition(text, *info.position);
  if (takes(info.font, LabelEdits::Font)) text.font = *info.font;
  if (takes(info.pen, LabelEdits::Pen)) label.object.pen = *info.pen;
  if (takes(info.lineType, LabelEdits::LineType)) text.labelLine = *info.lineType;
  if (takes(info.offset, LabelEdits::Offset)) text.placementOffset = *info.offset;
  if (takes(info.text, LabelEdits::Text)) text.string = info.text->substr(0, kMaxTextLength);
  if (takes(info.angle, LabelEdits::Angle)) text.angle = *info.angle;
  if (takes(info.anchor, LabelEdits::Anchor)) label.anchor = *info.anchor;
  if (takes(info.lineEnd, LabelEdits::LineEnd)) label.lineEnd = *info.lineEnd;
  // A locked angle also blocks followLine, as following the line would alter the angle. When
  // following is turned off, the text gets the given angle, or lies level at 0.
  if (!has(locked, LabelEdits::Angle) && takes(info.followLine, LabelEdits::FollowLine) && !*info.followLine) {
    text.angle = info.angle.value_or(0);
  }
  return changed;
}

// The pointer owns no object: its deleter lets go of the member table. Copies of a label share the
// one hold, which ends with the last of them.
std::shared_ptr<void> holdMember(const PlacedLabel& label) {
  Layer& layer = label.settings->layer;
  layer_HoldMember(layer, *label.table, true);
  return {&layer, [table = label.table](Layer* holder) { layer_HoldMember(*holder, *table, false); }};
}

void applyEdits(PlacedLabel& label, LabelInfo info) {
  const CSysConverter converter = lbl_ConverterFor(label.settings->layer, *label.table);
  TextShape& text = label.object.text();
  if (info.segment) {
    info.angle = lbl_FollowAngle(*info.segment, converter);
    // With no label line to be drawn, the line's end goes along with the anchor. The line type
    // tested is the one that the label will have after this edit.
    if (info.anchor && info.lineType.value_or(text.labelLine) == LabelLineKind::None) info.lineEnd = info.anchor;
  }

  label.edits |= setFields(label, info, LabelEdits::None);
  // Angle and FollowLine displace each other in the flags. If both are given, followLine wins,
  // though setFields has already used the angle.
  if (info.followLine) {
    label.edits &= ~LabelEdits::Angle;
  } else if (info.angle) {
    label.edits &= ~LabelEdits::FollowLine;
  }
  if (info.visible) label.edits = *info.visible ? label.edits & ~LabelEdits::Hidden : label.edits | LabelEdits::Hidden;
  // Has to follow the edits, and to precede the test below, which reads the laid-out end and
  // corners.
  lbl_LayOut(label, converter);

  // An anchor that now lies outside the text gets the layer's kind of label line, unless the kind
  // was set by hand. The flag makes a later rebuild keep it.
  if (info.anchor && !has(label.edits, LabelEdits::LineType) &&
      !obj_PointInStoredCorners(text.labelEnd, label.object)) {
    text.labelLine = label.settings->lineType;
    label.edits |= LabelEdits::LineType;
  }
  // The new hold is taken before the assignment drops the old one, so the member is not let go in
  // between. A label that is not custom gives up its hold.
  label.memberHold = label.isCustom() ? holdMember(label) : nullptr;
}

// The edits that make a new label into this one.
LabelInfo lbl_InfoFromLabel(const PlacedLabel& label) {
  // Fields without a flag stay empty, so a rebuilt label takes them afresh from the layer's
  // settings.
  const auto edited = [&](LabelEdits edit) { return has(label.edits, edit); };
  const TextShape& text = label.object.text();
  LabelInfo info;
  if (edited(LabelEdits::Position)) info.position = text.placement;
  if (edited(LabelEdits::Font)) info.font = text.font;
  if (edited(LabelEdits::Pen)) info.pen = label.object.pen;
  if (edited(LabelEdits::Text)) info.text = text.string;
  if (edited(LabelEdits::Angle)) info.angle = text.angle;
  if (edited(LabelEdits::FollowLine)) info.followLine = false;
  if (edited(LabelEdits::Anchor)) info.anchor = label.anchor;
  if (edited(LabelEdits::LineEnd)) info.lineEnd = label.lineEnd;
  if (edited(LabelEdits::LineType)) info.lineType = text.labelLine;
  if (edited(LabelEdits::Offset)) info.offset = text.placementOffset;
  if (edited(LabelEdits::Hidden)) info.visible = false;
  return info;
}

// Automatic labelling passes over text features and labels that the manager does not accept;
// forced labelling skips both tests.
enum class Labelling : std::uint8_t { Automatic, Forced };

// Gives a row a new label, in place of any that it has. The result covers the label and its feature; it is empty when
// the row could not be labelled.
Rect32 lbl_LabelRowWithInfo(LabelSettings& settings, TableRecord& table, RowId row, const LabelInfo& info,
                            Labelling how) {
  // Locked for the whole build. lbl_BuildLabel is given no row, so cur_GotoRow must first put the
  // table on it.
  const TableLock lock(table);
  ObjectCursor cursor;
  MapObject feature;
  if (!lock || !cur_BeginObjectScan(cursor, table) || !cur_ReadRowObject(cursor, row, WithCoords::Yes, feature) ||
      !cur_GotoRow(table, row) || (how == Labelling::Automatic && feature.kind() == ObjType::Text)) {
    return kEmptyRect32;
  }

  LabelManager& manager = *settings.layer.map.view.labels;
  const CSysConverter converter = lbl_ConverterFor(settings.layer, table);
  auto label = lbl_BuildLabel(settings, feature, table, converter);
  if (!label || (how == Labelling::Automatic && !manager.accepts(*label))) return kEmptyRect32;

  applyEdits(*label, info);
  // Counts labels that were really made; relabel() adds automatic ones while this is above zero.
  ++settings.counter;
  return rect_Union32(lbl_GrownLabelRect(manager.add(std::move(*label))),
                      xform_SysRectToDeviceInt(feature.mbr, converter));
}

// Builds a custom label anew, with its edits. It goes when its row no longer gives a label.
Rect32 rebuild(LabelManager& manager, const Entry& entry) {
  // Copied, because the entry is gone after remove() while its settings, table and edits are still
  // needed.
  const PlacedLabel old = entry;  // which keeps a member table open meanwhile
  manager.remove(old.key());
  return lbl_LabelRowWithInfo(*old.settings, *old.table, old.row(), lbl_InfoFromLabel(old), Labelling::Forced);
}

// One pass over the labels that touch the given rectangle. If it ends at 100, a label from 90 to
// 130 extends it to 130, but one from 120 to 150 is not sought in turn.
Rect32 withLabelsInIt(const LabelManager& manager, const Rect32& rect) {
  Rect32 grown = rect;
  for (const Entry* entry : manager.labelsInRect(rect)) grown = rect_Union32(grown, lbl_LabelRect(*entry));
  return grown;
}

Rect32 relabel(LabelSettings& settings, TableRecord& table, RowId row) {
  LabelManager& manager = *settings.layer.map.view.labels;
  const LabelKey key = {&settings, table.id, row};
  const Entry* old = manager.find(key);
  // Taken before the entry is removed. An automatic label that is not current has no place to
  // vacate.
  const Rect32 vacated = old && (old->current || old->isCustom()) ? lbl_GrownLabelRect(*old) : kEmptyRect32;
  // Custom labels are rebuilt even where automatic labelling is off, so that their edits survive a
  // change to the row.
  if (old && old->isCustom()) return rect_Union32(vacated, rebuild(manager, *old));

  manager.remove(key);
  if (!settings.active || !settings.autoLabel || settings.counter <= 0) return vacated;
  return rect_Union32(vacated, lbl_LabelRowWithInfo(settings, table, row, {}, Labelling::Automatic));
}

// Moves the point onto a line or a point feature.
LabelInfo anchoredOn(const MapObject& feature, Point32 point, bool followLine) {
  const auto onto = [&](const Segment32& line) { return geom_PointSegmentDistance(point, line.start, line.end).point; };
  LabelInfo info;
  info.visible = true;
  info.anchor = point;
  if (feature.kind() == ObjType::Point) info.anchor = feature.point().position;
  if (feature.kind() == ObjType::Line) info.anchor = onto(feature.line());
  if (feature.kind() == ObjType::Polyline) {
    // Two steps: the nearest segment of the polyline, and then the nearest point on it. The
    // segment is handed on so that applyEdits can take the angle from it. Kinds not named here
    // keep the point as it was given.
    const Segment32 nearest = geom_PointObjectDistance(feature, point).ends;
    info.anchor = onto(nearest);
    if (followLine) info.segment = nearest;
  }
  return info;
}

// ---- A layer

bool setOptions(LabelSettings& settings, const LayerLabelInfo& info) {
  assign(settings.position, info.position);
  // The height that the host gives is not kept in the layer's font. The default font is handled
  // next, and wins if both are asked for.
  if (info.font) settings.font.emplace(*info.font).height = 0;
  if (info.defaultFont) settings.font.reset();
  assign(settings.pen, info.pen);
  assign(settings.lineType, info.lineType);
  // An absent offset passes, because an empty optional compares less than a value.
  if (info.offset > kMaxLabelOffset) return fail(msg::LabelOffsetTooLarge, std::to_string(kMaxLabelOffset));
  assign(settings.offset, info.offset);
  assign(settings.followLine, info.followLine);
  if (info.visible) settings.visibility = *info.visible ? LabelVisibility::Always : LabelVisibility::Never;
  assign(settings.autoLabel, info.autoLabel);
  assign(settings.noOverlap, info.noOverlap);
  assign(settings.noDuplicates, info.noDuplicates);
  assign(settings.maximum, info.maximum);

  const TableRecord* table = layer_GetTable(settings.layer);
  // An expression is set against the layer's table, so without one it is refused.
  if (info.expression && !(table && lbl_SetExpression(settings, *table, *info.expression))) return false;
  assign(settings.replaceOnViewChange, info.replaceOnViewChange);
  // Comes after `visible` and so overrides it. The unit is taken from the map the first time; a
  // unit already set stays.
  if (info.zoomRange) {
    settings.visibility = LabelVisibility::InZoomRange;
    settings.zoomRange = *info.zoomRange;
    if (!settings.zoomUnit) settings.zoomUnit = settings.layer.map.view.distanceFormat.units;
  }
  return true;
}

void restyle(LabelManager& manager, const Entry& entry, const LayerLabelInfo& info) {
  LabelInfo style;
  // Copies the style part alone. The other fields of LabelInfo stay empty, and setFields passes
  // over them.
  static_cast<LabelStyle&>(style) = info;
  // Read from the settings, which setOptions has already updated, because a return to the default
  // font names no font in the request.
  if (info.font || info.defaultFont) style.font = lbl_GetFont(*entry.settings);

  PlacedLabel label = entry;
  // The label's own flags serve as the lock, so fields edited by hand stay. The result is dropped,
  // as a restyle must not count as an edit by hand.
  setFields(label, style, label.edits);
  lbl_LayOut(label, lbl_ConverterFor(label.settings->layer, *label.table));
  manager.replace(entry, std::move(label));
}

void lbl_UpdateCustomLabels(LabelSettings& settings, const LayerLabelInfo& info) {
  LabelManager& manager = *settings.layer.map.view.labels;
  // Goes by keys, because dropping and rebuilding change the manager's entries during the loop;
  // each key is looked up afresh.
  for (const LabelKey& key : manager.customLabelsOf(settings)) {
    const Entry* entry = manager.find(key);
    if (!entry) continue;
    // A new expression gives a new text, which a restyle cannot supply, so such labels are
    // rebuilt. A text written by hand is not affected.
    const bool textChanges = info.expression && !has(entry->edits, LabelEdits::Text);
    if (info.customLabels == CustomLabels::Restyle && !textChanges) {
      restyle(manager, *entry, info);
    } else if (info.onlyTable && info.onlyTable->id != key.table) {
      continue;
    } else if (info.customLabels == CustomLabels::Drop) {
      manager.remove(key);
    } else {
      rebuild(manager, *entry);
    }
  }
}

}  // namespace

bool lbl_ApplyLabelInfo(Layer& layer, const LayerLabelInfo& info) {
  if (!layer.labels) return fail(msg::LayerHasNoLabels, layer_GetDisplayName(layer));

  // Done before LabelEditing begins, so that followView() need not deal with labels that are about
  // to go.
  layer.map.view.labels->discardAutomaticLabels();
  const LabelEditing editing(layer.map);
  if (!setOptions(*layer.labels, info)) return false;
  lbl_UpdateCustomLabels(*layer.labels, info);
  return true;
}

std::optional<Rect32> lbl_EditLabel(Layer& layer, TableRecord& table, RowId row, const LabelInfo& info) {
  if (!layer.labels) return fail(msg::LayerHasNoLabels, layer_GetDisplayName(layer));

  const LabelEditing editing(layer.map);
  LabelManager& manager = *layer.map.view.labels;
  const Entry* entry = manager.find({layer.labels.get(), table.id, row});
  // No label is there to edit, so one is made with the edits in it, even where automatic labelling
  // would refuse.
  if (!entry) return unlessEmpty(lbl_LabelRowWithInfo(*layer.labels, table, row, info, Labelling::Forced));

  const Rect32 vacated = lbl_GrownLabelRect(*entry);
  PlacedLabel label = *entry;
  applyEdits(label, info);
  // The reference is used again below, so replace() must leave the entry in its place.
  manager.replace(*entry, std::move(label));
  // True when visibility was asked for; an absent value does not compare equal.
  if (info.visible == true) manager.setCurrent(*entry, true);
  return rect_Union32(vacated, lbl_GrownLabelRect(*entry));
}

std::optional<Rect32> lbl_LabelAtPoint(Layer& layer, TableRecord& table, const MapObject& feature, Point32 point) {
  if (!layer.labels || !layer.labels->active) return std::nullopt;

  const LabelEditing editing(layer.map);
  LabelManager& manager = *layer.map.view.labels;
  const LabelKey key = {layer.labels.get(), table.id, static_cast<RowId>(feature.user)};
  // Looks the label up at each call, because the edit in between may create it.
  const auto covered = [&] {
    const Entry* entry = manager.find(key);
    return entry ? lbl_GrownLabelRect(*entry) : kEmptyRect32;
  };

  const Rect32 before = covered();
  const Point32 at = xform_DeviceToSysInt(point, lbl_ConverterFor(layer, table));
  // The returned rectangle is just tested for presence: for a new label it takes in the whole
  // feature, while here the places of the label before and after are enough.
  if (!lbl_EditLabel(layer, table, key.row, anchoredOn(feature, at, layer.labels->followLine))) return std::nullopt;
  return withLabelsInIt(manager, rect_Union32(before, covered()));
}

std::optional<Rect32> lbl_RelabelFeatures(MapInstance& map, TableRecord& table, std::span<const RowId> rows) {
  const LabelEditing editing(map);
  Rect32 changed = kEmptyRect32;
  for (const auto& layer : map.view.layers) {
    if (!layer->labels || !layer_ShowsTable(*layer, table, LayerFilter::NoTheme)) continue;
    for (const RowId row : rows) changed = rect_Union32(changed, relabel(*layer->labels, table, row));
    // No rows stands for the whole table: custom labels are rebuilt and the view's automatic ones
    // discarded. This path adds nothing to `changed`.
    if (rows.empty()) {
      LayerLabelInfo info;
      info.customLabels = CustomLabels::Rebuild;
      std::ignore = lbl_ApplyLabelInfo(*layer, info);
    }
  }
  return unlessEmpty(withLabelsInIt(*map.view.labels, changed));
}

}  // namespace zeph
