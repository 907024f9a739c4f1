// Writing the next drawing of a map to a file of its objects, instead of drawing it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "csys/rect.h"

namespace zeph {

struct Layer;
struct MapInstance;

struct ExportRequest {
  std::string path;  // as the host gave it, and as the messages name it
  std::uint16_t version = 0;
  std::uint32_t option1 = 0;  // the host's own, for the header
  std::uint16_t option2 = 0;
  std::string file;  // the path in full, found when the export is armed
};

// Arms the export; a failure disarms it. The path is tried before the version: where there is no file, one is made
// there and removed again. A file at the path is left alone until the new one is complete.
[[nodiscard]] bool qtf_InitExport(MapInstance& map, ExportRequest request);

[[nodiscard]] bool qtf_IsArmed(const MapInstance& map);

// Disarms the export, and writes what the layers, from the bottom up, would draw within a rectangle of the window.
// A cancel before that begins leaves the export armed; a later one writes nothing, and the file at the path stays as
// it was. After a table that cannot be read, the file ends with what it has so far. Only a store without errors gets
// the first failure, which names the path as the host gave it.
void qtf_WriteExport(MapInstance& map, std::span<Layer* const> layers, const Rect16& rect);

}  // namespace zeph
