/*
 * Keeps the one set of handle tables that callers share, and empties three of them on closing.
 */
#include "geodata/handles.h"

#include "geodata/drilldown/drilldown.h"

namespace zeph {
namespace {

GeodataHandles handles;

}  // namespace

GeodataHandles& geo_Handles() { return handles; }

void geo_CloseAll() {
  handles.matchers.clear();
  handles.lookups.clear();
  handles.drillContexts.clear();
  drill_ReleaseAll();
}

}  // namespace zeph
