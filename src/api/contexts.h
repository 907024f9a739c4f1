// For the exports that draw or measure on the host's contexts.
#pragma once

#include "display/map/map_instance.h"
#include "frame/errors.h"
#include "messages/runtime.h"
#include "platform/device/handles.h"
#include "platform/scope_exit.h"

namespace zeph {

// Runs `work` with the map set up on the contexts, and then gives them their stock tools back. An unknown context is
// an error.
template <class Work>
void withContexts(MapInstance& map, ZephContext output, ZephContext attribute, const Work& work) {
  if (!dev_FindContext(output) || !dev_FindContext(attribute)) {
    return err_Push(Severity::Error, msg::InvalidHandle, "context");
  }
  api_SetDrawingContexts(map, output, attribute);
  const ScopeExit release([&] { api_ReleaseDrawingObjects(map); });
  work();
}

}  // namespace zeph
