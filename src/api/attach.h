#pragma once

namespace zeph {

// Brings the library up on the first call, and arranges for it to be taken down at unload or exit. False when that
// failed, and from the detach on.
[[nodiscard]] bool dll_EnsureAttached();

}  // namespace zeph
