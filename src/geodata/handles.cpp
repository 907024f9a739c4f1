#include "geodata/handles.h"

namespace zeph {
namespace {

GeodataHandles handles;

}  // namespace

GeodataHandles& geo_Handles() { return handles; }

void geo_CloseAll() {
  handles.matchers.clear();
  handles.lookups.clear();
}

}  // namespace zeph
