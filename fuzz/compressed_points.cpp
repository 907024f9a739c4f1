// The input is the point file of a compressed-point table.
#include "tables/data/compressed_points.h"

#include <cstdint>
#include <string>

#include "support/fuzz.h"
#include "support/temp_folder.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const test::TempFolder folder;
  // The table definition below is fixed, so only the point data varies.
  folder.write("t.cpf", asText(input));
  const auto file = cpf_Open(folder.write("t.TAB", R"(begin_metadata "\IsCompressedPoints" = "TRUE" end_metadata)"));
  if (!file) return;

  fuzzRequire(file->bounds.x1 <= file->bounds.x2 && file->bounds.y1 <= file->bounds.y2, "the bounds are normalised");
  // The results are dropped: a key may or may not find a point, but no key may crash the reader.
  for (const char* key : {"0", "1", "2", "1000", "2147483647", "4294967295", " 1 ", "1B"}) cpf_ReadPoint(*file, key);
  for (const char* key : {"\t1", "1\r\n", "\x01\x31", "1\x7f"}) {
    fuzzRequire(!cpf_ReadPoint(*file, key), "only spaces may stand around a key's digits");
  }
  const std::string last = std::to_string(file->lastRecord);
  cpf_ReadPoint(*file, last);
  // Widened before adding, because in 32 bits 4294967295 + 1 would wrap to 0 and ask for another
  // record.
  fuzzRequire(!cpf_ReadPoint(*file, std::to_string(std::uint64_t{file->lastRecord} + 1)), "no point past the last");
}

}  // namespace zeph
