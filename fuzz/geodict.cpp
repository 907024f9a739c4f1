// The input is a geodictionary file. What loads must save, and load again.
#include "geodata/geodict/geodict_file.h"
#include "support/fuzz.h"
#include "support/temp_folder.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const test::TempFolder folder;
  const std::string path = folder.write("geo.dct", asText(input));
  GeoDict geodict;
  if (!geodict_Load(geodict, path)) return fuzzRequire(geodict.tables.empty(), "a failed load adds nothing");

  const std::size_t count = geodict.tables.size();
  fuzzRequire(geodict_Save(geodict, path) && geodict_Load(geodict, path), "it saves and loads again");
  fuzzRequire(geodict.tables.size() == 2 * count, "no geotable is lost");
}

}  // namespace zeph
