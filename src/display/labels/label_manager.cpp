/*
 * Keeps each label in one of two lists, with a map from key to list position over both and an
 * index over the current list alone. Labels move between the lists by splicing, which keeps their
 * addresses and the positions in the map valid. The index holds pointers and files labels by their
 * contents, so a label leaves it before it is changed or destroyed. A change of view lays out the
 * current labels at once, the previous ones only when they are looked up.
 */
#include "display/labels/label_manager.h"

#include <algorithm>
#include <utility>

#include "display/map/map_instance.h"

namespace zeph {

std::size_t LabelManager::KeyHash::operator()(const LabelKey& key) const {
  constexpr std::size_t kSpread = 0x9E3779B1;
  return (std::hash<const void*>()(key.settings) + key.table) * kSpread + static_cast<std::size_t>(key.row);
}

template <class Predicate>
void LabelManager::eraseIf(List& list, Predicate doomed) {
  for (auto entry = list.begin(); entry != list.end();) {
    if (doomed(*entry)) {
      // The key is read from the entry, so the map has to be served before the list node goes.
      entries_.erase(entry->key());
      entry = list.erase(entry);
    } else {
      ++entry;
    }
  }
}

// ---- Passes

void LabelManager::beginPass(const Rect32& drawRect, bool fromBottom) {
  // Stores the new zoom while comparing the old one. An empty zoom_ equals no number, so the first
  // pass never keeps labels.
  const bool sameZoom = std::exchange(zoom_, map_.view.zoomAtLastChange) == map_.view.zoomAtLastChange;
  keep_ = sameZoom && !(fromBottom && rect_Inside32(map_GetWindowRect32(map_), drawRect));
  if (!keep_) shiftLists();
  continuePass(drawRect);
}

void LabelManager::continuePass(const Rect32& drawRect) {
  running_ = true;
  drawRect_ = drawRect;
  followView();
}

void LabelManager::shiftLists() {
  // Before retiring, not after: otherwise the automatic labels of the pass just ended would go as
  // well, and none would be left to reuse.
  eraseIf(previous_, [](const Entry& entry) { return !entry.isCustom(); });
  retireCurrent();
}

void LabelManager::retireCurrent() {
  for (Entry& entry : current_) entry.current = false;
  previous_.splice(previous_.begin(), current_);
  index_.clear();
}

void LabelManager::followView() {
  // Has to come first, since laying out dereferences the table.
  removeIf([](const PlacedLabel& label) { return !label.table; });

  const DrawState& state = map_.draw;
  const View now = {map_.view.display, state.resolution.x, state.resolution.y, state.scale};
  if (view_ && csys_Equal(view_->display, now.display) && view_->resolutionX == now.resolutionX &&
      view_->resolutionY == now.resolutionY && view_->scale == now.scale) {
    return;
  }
  view_ = now;
  ++viewNumber_;
  // Emptied before any rectangle moves, and filled again label by label. The view number is
  // already raised, as layOut() stamps it on the entries.
  index_.clear();
  for (Entry& entry : current_) {
    layOut(entry);
    index_.add(entry);
  }
}

void LabelManager::layOut(Entry& entry) const {
  lbl_LayOut(entry, lbl_ConverterFor(entry.settings->layer, *entry.table));
  entry.laidOutFor = viewNumber_;
}

// ---- Finding

const LabelManager::Entry* LabelManager::find(const LabelKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;

  Entry& entry = *found->second;
  // A previous label may have missed several views and catches up here. A current one is left
  // alone: followView() has seen to it, and moving it now would leave the index with its old
  // cells.
  if (!entry.current && entry.laidOutFor != viewNumber_) layOut(entry);
  return &entry;
}

std::vector<LabelKey> LabelManager::automaticLabelsOf(const LabelSettings& settings) const {
  std::vector<LabelKey> keys;
  for (const Entry& entry : current_) {
    if (entry.settings == &settings && !entry.isCustom()) keys.push_back(entry.key());
  }
  return keys;
}

std::vector<LabelKey> LabelManager::customLabelsOf(const LabelSettings& settings) const {
  std::vector<LabelKey> keys;
  for (const List* list : {&current_, &previous_}) {
    for (const Entry& entry : *list) {
      if (entry.settings == &settings && entry.isCustom()) keys.push_back(entry.key());
    }
  }
  return keys;
}

std::vector<const LabelManager::Entry*> LabelManager::labelsInRect(const Rect32& rect) const {
  std::vector<const Entry*> found;
  for (const Entry& entry : current_) {
    if (rect_Overlap32(lbl_LabelRect(entry), rect) && !entry.isHidden() && entry.table) found.push_back(&entry);
  }
  return found;
}

bool LabelManager::accepts(const PlacedLabel& label) const {
  const LabelSettings& rules = *label.settings;
  return !(rules.noDuplicates && index_.repeats(label)) && !(rules.noOverlap && index_.overlaps(label));
}

// ---- Changing

const LabelManager::Entry& LabelManager::add(PlacedLabel label) {
  // Taken before the label is moved from.
  const LabelKey key = label.key();
  remove(key);

  // Listed only once it can be found, in case memory runs out.
  List added;
  added.push_back({std::move(label), false, viewNumber_, viewNumber_});
  entries_.emplace(key, added.begin());
  previous_.splice(previous_.end(), added);
  setCurrent(previous_.back(), true);
  return current_.back();
}

void LabelManager::replace(const Entry& entry, PlacedLabel label) {
  Entry& own = *entries_.at(entry.key());
  if (own.current) index_.remove(own);
  // Only the label part is assigned: the list flag and both view numbers stay. The index is left
  // before this, while the old text and rectangle can still be found, and joined again after it.
  static_cast<PlacedLabel&>(own) = std::move(label);
  if (own.current) index_.add(own);
}

void LabelManager::setCurrent(const Entry& entry, bool current) {
  if (entry.current == current) return;
  const List::iterator own = entries_.at(entry.key());
  own->current = current;
  if (current) {
    // The iterator in entries_ stays good, as splicing moves the node itself.
    current_.splice(current_.end(), previous_, own);
    index_.add(entry);
  } else {
    previous_.splice(previous_.end(), current_, own);
    index_.remove(entry);
  }
}

void LabelManager::remove(const LabelKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;

  // Takes the label out of the index and into the previous list, so that the erase below has the
  // right list whichever one it was in.
  setCurrent(*found->second, false);
  previous_.erase(found->second);
  entries_.erase(found);
}

void LabelManager::removeLabelsOf(const LabelSettings& settings) {
  removeIf([&](const PlacedLabel& label) { return label.settings == &settings; });
}

void LabelManager::removeIf(const std::function<bool(const PlacedLabel&)>& doomed) {
  // The index goes first because the predicate reads labels through its pointers. The predicate
  // runs several times for one label and must answer alike each time.
  if (std::any_of(current_.begin(), current_.end(), doomed)) index_.removeIf(doomed);
  eraseIf(current_, doomed);
  eraseIf(previous_, doomed);
}

void LabelManager::discardAutomaticLabels() {
  retireCurrent();
  eraseIf(previous_, [](const Entry& entry) { return !entry.isCustom(); });
  // Makes the next beginPass() see a change of zoom, and so not keep labels.
  zoom_.reset();
}

}  // namespace zeph
