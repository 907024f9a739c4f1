// Lines whose style has several layers, such as roads with a casing, are held back until the rest of their map layer is
// drawn. Then each layer of the style is drawn for all of them before the next, so that roads run into each other.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "csys/converter.h"
#include "display/styles/draw_state.h"
#include "frame/row_id_list.h"
#include "tables/registry/table_ref.h"

namespace zeph {

// Only the rows are kept; their objects are read again for each pass.
class DeferredLines {
 public:
  // The lines of one table are added one after the other, with the same converter.
  void add(TableRecord& table, const CSysConverter& converter, RowId row, const PenStyle& pen);

  // False when the host cancelled or an object could not be read.
  [[nodiscard]] bool draw(DrawState& state);

 private:
  struct Source {
    TableRef table;
    CSysConverter converter;
  };

  struct Batch {
    std::size_t source = 0;
    std::uint16_t width = 0;
    std::vector<RowId> rows;
  };

  // The lines of one pattern and colour, whatever their widths.
  struct Group {
    std::uint8_t pattern = 0;
    Colour colour = kBlack;
    std::vector<Batch> batches;
  };

  bool drawBatch(DrawState& state, const Group& group, const Batch& batch) const;

  std::vector<Source> sources_;
  std::vector<Group> groups_;  // in the order they were met
  std::map<std::pair<std::uint8_t, Colour>, std::size_t> groupIndex_;
};

}  // namespace zeph
