// The input is a geoset file. What loads must save, and load again with the same layers.
#include "geodata/geoset/geoset.h"

#include "support/fuzz.h"
#include "support/temp_folder.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const test::TempFolder folder;
  const std::string path = folder.write("map.gst", asText(input));
  Geoset geoset;
  if (!geoset_Load(geoset, path)) return;

  Geoset again;
  fuzzRequire(geoset_Save(geoset, path) && geoset_Load(again, path), "it saves and loads again");
  fuzzRequire(again.layers.size() == geoset.layers.size(), "no layer is lost");
}

}  // namespace zeph
