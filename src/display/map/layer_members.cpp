/*
 * Lets a seamless layer be handled one member at a time, by listing its members as counted
 * references and by swapping a member's table, descriptor and converter into the layer for the
 * life of a scope.
 */
#include "display/map/layer_members.h"

#include <utility>

#include "tables/registry/table_record.h"
#include "tables/seamless/seamless.h"

namespace zeph {

std::vector<TableRef> layer_BuildMembers(Layer& layer, const Rect16& area) {
  if (!layer_IsSeamless(layer)) return {};
  layer.members->build(xform_DeviceRect16ToSysInt(area, layer.converter));
  return layer_GetMembers(layer);
}

std::vector<TableRef> layer_GetMembers(const Layer& layer) {
  if (!layer_IsSeamless(layer)) return {};
  const std::vector<TableRecord*> members = layer.members->members();
  return {members.begin(), members.end()};
}

void layer_HoldMember(Layer& layer, const TableRecord& member, bool hold) {
  // Tests the pointer and not the seamless flag, which is off within a MemberScope.
  if (layer.members) layer.members->holdMember(member, hold);
}

MemberScope::MemberScope(Layer& layer, TableRecord& member)
    : layer_(layer),
      member_(member),
      table_(std::exchange(layer.table, &member)),
      descriptor_(std::exchange(layer.descriptor, tab_GetObjectDescriptor(member))),
      converter_(layer.converter),
      seamless_(std::exchange(layer.seamless, false)) {
  // Comes after the swap, because the converter is built for the table the layer has now.
  layer_RebuildConverter(layer);
}

MemberScope::~MemberScope() {
  layer_.table = table_;
  layer_.descriptor = descriptor_;
  layer_.converter = converter_;
  layer_.seamless = seamless_;
}

}  // namespace zeph
