// The member tables of a seamless layer. On any other layer these find nothing and do nothing.
//
//   for (const TableRef& member : layer_BuildMembers(layer, area)) {
//     const MemberScope scope(layer, *member);
//     drawAsAnyOther(layer);
//   }
#pragma once

#include <vector>

#include "display/map/layer.h"
#include "tables/registry/table_ref.h"

namespace zeph {

// Opens the members that meet a device rectangle, releases those that no longer do, and gives them in drawing order.
std::vector<TableRef> layer_BuildMembers(Layer& layer, const Rect16& area);

// Those of the last build.
[[nodiscard]] std::vector<TableRef> layer_GetMembers(const Layer& layer);

// Keeps a member open wherever the view goes, or gives up one such hold. Works within a MemberScope too.
void layer_HoldMember(Layer& layer, const TableRecord& member, bool hold);

// For its life the layer is an ordinary one of the member: it has the member's table, descriptor and converter, and is
// not seamless.
class [[nodiscard]] MemberScope {
 public:
  MemberScope(Layer& layer, TableRecord& member);
  MemberScope(const MemberScope&) = delete;
  MemberScope& operator=(const MemberScope&) = delete;
  ~MemberScope();

 private:
  Layer& layer_;
  TableRef member_;
  TableRecord* table_;
  TableDescriptor* descriptor_;
  CSysConverter converter_;
  bool seamless_;
};

}  // namespace zeph
