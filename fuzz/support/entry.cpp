/*
 * Connects a target's `fuzz` to libFuzzer: errors are cleared before each input, and a failed
 * requirement aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz.h"
#include "zeph/errors.h"

void zeph::fuzzRequire(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CVClearErrors(nullptr);
  zeph::fuzz({data, size});
  return 0;
}
