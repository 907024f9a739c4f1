// Raster tables: an image, tied to the ground by control points. The table's integer coordinates are its pixels.
#pragma once

#include <vector>

#include "csys/rect.h"
#include "platform/device/primitives.h"

namespace zeph {

class DeviceContext;
struct CSysConverter;
struct TableDescriptor;
struct TableRecord;

// Opens the image that `dataFile.file` names into the descriptor's registration, where it stays for as long as that
// does, and creates a map store that has the image's system and bounds.
[[nodiscard]] bool ras_OpenTable(TableDescriptor& descriptor);

// Draws the part of the image that lies in a logical rectangle of the context. The converter joins the display to the
// table's system. False when nothing was drawn.
bool ras_DrawTable(DeviceContext& context, const Rect16& area, const CSysConverter& converter,
                   const TableDescriptor& descriptor);

// ---- The colours of the images that a map shows

// Any address that stands for the map, and the same one in every call.
using RasterWindow = const void*;

// An image also leaves every window when it closes.
bool ras_AddImagePalette(const TableRecord& table, RasterWindow window);
bool ras_ReleaseLayerImage(const TableRecord& table, RasterWindow window);
// For a map that is being destroyed.
void ras_ForgetWindow(RasterWindow window);

// Valid until the images of the window change; true-colour images add nothing to it. Null while no image is open at
// all, and, with a message, when the window has none.
const std::vector<Rgb>* ras_GetPalette(RasterWindow window);

// Makes room for those colours in a paletted context, leaving what is drawn there as it looks. True when it did.
bool ras_RealizePalette(RasterWindow window, DeviceContext& context);

}  // namespace zeph
