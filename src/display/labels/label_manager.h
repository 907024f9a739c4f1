// The labels of a map. The current ones are on the picture; the previous ones are those of the pass before, which may
// be reused, and custom labels that wait to be shown again.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "csys/coord_sys.h"
#include "display/labels/label_index.h"
#include "display/labels/placed_label.h"

namespace zeph {

struct MapInstance;

// A pointer to an entry is good until the next change, or the next call into the host, which may make changes.
class LabelManager {
 public:
  struct Entry : PlacedLabel {
    bool current = false;
    std::uint64_t builtFor = 0;  // the numbers of two views
    std::uint64_t laidOutFor = 0;
  };

  explicit LabelManager(const MapInstance& map) : map_(map) {}

  // ---- Passes

  // A pass at the same zoom that draws less than the whole picture keeps the current labels; any other makes them the
  // previous ones.
  void beginPass(const Rect32& drawRect, bool fromBottom);
  // More is drawn in the running pass.
  void continuePass(const Rect32& drawRect);
  void endPass() { running_ = false; }

  [[nodiscard]] bool isRunning() const { return running_; }
  [[nodiscard]] bool keepsLabels() const { return keep_; }
  [[nodiscard]] const Rect32& drawRect() const { return drawRect_; }

  // Lays the current labels out again if the view has changed since the last call, and drops the labels of tables that
  // have closed. Call it before placing or testing labels outside a pass.
  void followView();

  // Counts the views that have been followed.
  [[nodiscard]] std::uint64_t viewNumber() const { return viewNumber_; }

  // ---- Finding

  // Laid out for the view. Null when the row has no label.
  [[nodiscard]] const Entry* find(const LabelKey& key);

  // In the order of placing.
  [[nodiscard]] const std::list<Entry>& current() const { return current_; }

  // A layer's current labels that are not custom; and its custom ones, the current before the previous.
  [[nodiscard]] std::vector<LabelKey> automaticLabelsOf(const LabelSettings& settings) const;
  [[nodiscard]] std::vector<LabelKey> customLabelsOf(const LabelSettings& settings) const;

  // The current labels that are not hidden and, with their lines, meet a part of the window.
  [[nodiscard]] std::vector<const Entry*> labelsInRect(const Rect32& rect) const;

  // Whether the rules of the label's layer allow it beside the other current labels.
  [[nodiscard]] bool accepts(const PlacedLabel& label) const;

  // ---- Changing

  // Makes a label, laid out for the view, the last current one. It takes the place of any that its row has.
  const Entry& add(PlacedLabel label);

  // Gives an entry new contents for the same row, laid out for the view.
  void replace(const Entry& entry, PlacedLabel label);

  // To the end of the other list, unless it is in the right one.
  void setCurrent(const Entry& entry, bool current);

  void remove(const LabelKey& key);
  void removeLabelsOf(const LabelSettings& settings);

  // After a change of settings: only the custom labels remain, as previous ones, and the next pass starts afresh.
  void discardAutomaticLabels();

 private:
  using List = std::list<Entry>;

  struct KeyHash {
    std::size_t operator()(const LabelKey& key) const;
  };

  // All that the place and the size of a label depend on.
  struct View {
    CoordSys display;
    int resolutionX;
    int resolutionY;
    double scale;
  };

  void shiftLists();
  void retireCurrent();
  void layOut(Entry& entry) const;
  void removeIf(const std::function<bool(const PlacedLabel&)>& doomed);
  // Leaves the index to the caller.
  template <class Predicate>
  void eraseIf(List& list, Predicate doomed);

  const MapInstance& map_;
  List current_;
  List previous_;
  std::unordered_map<LabelKey, List::iterator, KeyHash> entries_;  // of both lists
  LabelIndex index_;                                               // of the current list

  std::optional<View> view_;
  std::uint64_t viewNumber_ = 0;
  std::optional<double> zoom_;  // of the last pass
  Rect32 drawRect_{};
  bool keep_ = false;
  bool running_ = false;
};

}  // namespace zeph
