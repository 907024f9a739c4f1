// Asking the host whether long work should stop.
#pragma once

#include "zeph/types.h"

namespace zeph {

// Makes `callback`, which may be null, the one that is asked. Returns the one it replaces.
ZephCancelCallback map_SetActiveCancelCallback(ZephCancelCallback callback);

// True when the work must stop.
[[nodiscard]] bool map_PollCancel();

}  // namespace zeph
