// The input is what follows the type in the definition of a raster table and then, after a zero byte, its image.
#include "support/fuzz.h"
#include "support/maps.h"
#include "support/temp_folder.h"
#include "tables/lifecycle/open.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const std::string_view text = asText(input);
  const std::size_t end = text.find('\0');
  const test::TempFolder folder;
  folder.write("image.png", end == std::string_view::npos ? "" : text.substr(end + 1));
  const std::string definition = "!table\n!version 300\nDefinition Table File \"image.png\" Type RASTER ";
  const TableRef table = tab_OpenTable(folder.write("scan.tab", definition + std::string(text.substr(0, end))));

  if (table && table->layerKind == TableKind::Raster) {
    const test::TestMap map(40, 30);
    map.add(*table).setFlags(LayerFlags::ZoomLayering, false);
    map.draw();
    CVZoomIn(map, 5, 5, 16, 16);
    map.draw();
  }
  tab_CloseAll();
}

}  // namespace zeph
