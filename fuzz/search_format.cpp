// The input is a search format, a line feed and a key.
#include "geodata/matching/search_format.h"

#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const std::string_view text = asText(input);
  const std::string_view format = text.substr(0, text.find('\n'));
  const std::string_view key = text.substr(std::min(format.size() + 1, text.size()));
  fuzzRequire(key.find(geo_ScanKey(format, key)) != std::string_view::npos, "scanning gives a part of the key");
  fuzzRequire(geo_PrintKey(format, key).size() <= text.size() + 255, "printing is bounded");
}

}  // namespace zeph
