#pragma once

#include "platform/byte_io.h"

namespace zeph {

// Each target defines this. The library is attached and the error store is empty.
void fuzz(ByteSpan input);

// Stops the run when a property that must hold for every input does not.
void fuzzRequire(bool condition, const char* what);

}  // namespace zeph
