// Looking at what was drawn.
#pragma once

#include <memory>
#include <string>

#include "platform/device/bitmap.h"
#include "platform/device/context.h"

namespace zeph::test {

// A context on a new white bitmap.
std::shared_ptr<DeviceContext> newCanvas(int width, int height, PixelFormat format = PixelFormat::TrueColour);

int countPixels(const Bitmap& bitmap, Rgb colour);

// The pixels whose colours differ between two bitmaps; -1 when their sizes do.
int countDifferences(const Bitmap& a, const Bitmap& b);

// The bounds of everything that is not white; empty when all is.
DeviceRect inkBounds(const Bitmap& bitmap);

// A small bitmap as lines of text: '.' for white, '#' for black and 'o' for any other colour.
std::string pictureText(const Bitmap& bitmap);

// Writes NAME.png into the folder that ZEPH_PICTURES names, if it is set, for a person to look at.
void savePicture(const Bitmap& bitmap, const std::string& name);

}  // namespace zeph::test
