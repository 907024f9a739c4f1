// Runs a fuzz target on each file of a folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz.h"
#include "support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  if (argc != 2) return EXIT_FAILURE;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::printf("%s\n", entry.path().c_str());
    // A failed requirement aborts, which need not flush stdout; flushing first makes the last name
    // printed that of the failing file.
    std::fflush(stdout);
    const std::string input = zeph::test::readFile(entry.path());
    LLVMFuzzerTestOneInput(zeph::asBytes(input).data(), input.size());
    ++count;
  }
  // A folder without entries counts as a failure, since nothing was run.
  return count > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
