/*
 * Draws a bitmap symbol, scaled, around a centre point; options show its white background or paint
 * it in the symbol's colour. sym_DrawBitmapSymbol finds the bitmap, gets the size from
 * sym_ScaledSize and picks one of two routes that honour the same options. The usual route uses
 * the mask or a transparent colour. With printLogic set, the other changes the palette of a copy
 * instead.
 */
#include "display/styles/symbols/bitmap_symbols.h"

#include "display/styles/symbols/opaque_blocks.h"
#include "frame/styles/device_resolution.h"

namespace zeph {
namespace {

double symbolScale = 1;

int scaledSide(int points, int resolution) {
  const double unitsPerPoint = static_cast<double>(resolution) / kPointsPerInch;
  // The limit applies to the points after scaling. For 12 points at scale 2 and a resolution of 96
  // the side is 24 * 96 / 72 = 32, provided 24 is within the limit.
  return rect_CoordDTo32(clampNumber(points * symbolScale, 0, kMaxSymbolSize) * unitsPerPoint);
}

void drawWithMask(DeviceContext& output, const DeviceRect& target, const CustomSymbol& bitmap,
                  const SymbolStyle& symbol) {
  const bool showBackground = symbol.bitmapOptions & kBitmapShowBackground;
  if (symbol.bitmapOptions & kBitmapApplyColour) {
    if (showBackground) output.fillRectangle(target, kWhite);
    output.drawBitmap(target, bitmap.mask, {.op = RasterOp::Stencil, .stencilColour = symbol.colour});
  } else {
    output.drawBitmap(target, bitmap.picture, {.transparent = showBackground ? std::nullopt : std::optional(kWhite)});
  }
}

// The way for printers: nothing but plain copies of parts of the picture.
void drawWithoutMask(DeviceContext& output, const DeviceRect& target, const CustomSymbol& bitmap,
                     const SymbolStyle& symbol) {
  const bool showBackground = symbol.bitmapOptions & kBitmapShowBackground;
  std::vector<Rgb> palette(bitmap.picture.palette().begin(), bitmap.picture.palette().end());
  const auto white = std::find(palette.begin(), palette.end(), kWhite);
  // The position is kept as a number because `palette` may be replaced below, which would
  // invalidate the iterator.
  const int whiteIndex = white == palette.end() ? kNoTransparentIndex : static_cast<int>(white - palette.begin());

  if (symbol.bitmapOptions & kBitmapApplyColour) {
    // The fill overwrites white as well, so the entry found above is put back, to serve as
    // background or as the transparent index.
    std::fill(palette.begin(), palette.end(), rgbOf(symbol.colour));
    if (white != palette.end()) *white = kWhite;
  } else if (!showBackground && bitmap.picture.format() == PixelFormat::Monochrome) {
    // A two-colour picture turns black on white here, with white kept at its old index so that
    // whiteIndex still fits.
    palette = whiteIndex == 0 ? std::vector{kWhite, kBlack} : std::vector{kBlack, kWhite};
  }

  // The new palette goes to a copy, so the stored symbol keeps its colours for later drawings.
  Bitmap picture = bitmap.picture.clone();
  picture.setPalette(palette);
  dib_DrawTransparent(output, target, picture, showBackground ? kNoTransparentIndex : whiteIndex);
}

}  // namespace

SymbolScale::SymbolScale(double factor) : ScopedValue(symbolScale, factor) {}

DeviceSize sym_ScaledSize(const SymbolStyle& symbol) {
  const DeviceResolution resolution = dev_GetResolution();
  return {scaledSide(symbol.size, resolution.x), scaledSide(symbol.size, resolution.y)};
}

bool sym_DrawBitmapSymbol(DrawState& state, Point16 centre, const SymbolStyle& symbol) {
  // The index is tried first, then the name. If both fail, the result is false and nothing is
  // drawn.
  const CustomSymbol* bitmap = sym_GetByIndex(symbol.code - kFirstBitmapCode);
  if (!bitmap) bitmap = sym_FindOrLoad(symbol.bitmapName.view());
  if (!bitmap) return false;

  const DeviceSize size = sym_ScaledSize(symbol);
  // An odd unit goes to the left and the top: a width of 5 around x = 10 spans 7 to 12.
  const DevicePoint corner = {centre.x - (size.width + 1) / 2, centre.y - (size.height + 1) / 2};
  const DeviceRect target = {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
  if (state.printLogic) {
    drawWithoutMask(state.output(), target, *bitmap, symbol);
  } else {
    drawWithMask(state.output(), target, *bitmap, symbol);
  }
  return true;
}

}  // namespace zeph
