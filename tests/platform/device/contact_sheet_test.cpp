// Every primitive on one sheet, at each depth. Set ZEPH_PICTURES to a folder to look at them.
#include <gtest/gtest.h>

#include <array>

#include "support/pictures.h"

namespace zeph::test {
namespace {

void drawShapes(DeviceContext& c) {
  const std::array widths = {0, 1, 2, 7};
  for (int row = 0; row < 4; ++row) {
    // Puts back origin, pen and brush at the end of each row, so the next mapping starts from the
    // unshifted one.
    const SavedDeviceState saved(c);
    // Rows are 70 pixels apart and the shapes 55 high. The same coordinates serve each row, and
    // the first has no pen, so its entry in widths goes unused.
    c.setMapping({.viewportOrigin = {10, 10 + 70 * row}});
    c.setPen(row == 0 ? DevicePen::none() : DevicePen::solid(0x003366, widths[row]));
    c.setBrush(DeviceBrush::solid(row == 0 ? 0x336699 : 0xFFCC66));
    c.rectangle({0, 0, 70, 55});
    c.roundRectangle({85, 0, 155, 55}, {36, 24});
    c.ellipse({170, 0, 250, 55});
    c.arc({265, 0, 335, 55}, {335, 10}, {290, 55});
    c.pie({350, 0, 420, 55}, {420, 0}, {420, 45});
    // The five points are joined in star order, so the outline crosses itself and shows the
    // filling rule in the middle.
    c.polygon(std::to_array<DevicePoint>({{465, 0}, {485, 55}, {435, 20}, {495, 20}, {445, 55}}));
    c.polyline(std::to_array<DevicePoint>({{510, 55}, {525, 0}, {545, 50}, {580, 35}, {550, 5}}));
    // Circles from 1 to 8 pixels across, where a rounding slip shows most.
    for (int size = 1; size < 9; ++size) c.ellipse({585 + size * 14, 5, 585 + size * 15, 5 + size});
    c.ellipse({600, 35, 710, 41});
    for (int i = 0; i < 3; ++i) {
      // Odd rows take the second three hatches, so the six appear once without a background in the
      // upper two rows and once with one below.
      c.setBrush(DeviceBrush::hatched(static_cast<Hatch>(row % 2 * 3 + i), 0x990000,
                                      row < 2 ? std::nullopt : std::optional<Rgb>(0xCCFFCC)));
      c.rectangle({725 + i * 60, 0, 773 + i * 60, 55});
    }
  }
}

void drawSymbols(DeviceContext& c) {
  std::string symbols;
  for (char code = 33; code <= 56; ++code) symbols += code;
  int y = 295;
  for (const int height : {37, 16, 12}) {
    c.setFont({.face = std::string(kSymbolFaceName), .height = height});
    c.drawText({10, y}, symbols);
    y += height + 4;
  }
  c.setFont({.face = std::string(kSymbolFaceName), .height = 20, .bold = true});
  c.drawText({420, 338}, symbols);
}

void drawTexts(DeviceContext& c) {
  int y = 385;
  for (const DeviceFont& font : std::to_array<DeviceFont>({
           {.height = 9},
           {.face = "Arial", .height = 12},
           {.face = "Arial", .height = 13, .bold = true},
           {.face = "Times New Roman", .height = 16, .italic = true},
           {.face = "Courier New", .height = 14, .underline = true},
           {.face = "no such face", .height = 18, .strikeOut = true},
       })) {
    c.setFont(font);
    c.drawText({10, y}, "S\xE3o Paulo, Z\xFCrich, \xC5lesund: Illinois 1:250 000");
    // Advances by the height of the font really chosen, which for the unknown face is that of its
    // substitute.
    y += c.fontMetrics().height() + 3;
  }
  // Angles are in tenths of a degree, so this makes eight directions around one point. The leading
  // spaces keep the words clear of each other in the centre.
  for (int angle = 0; angle < 3600; angle += 450) {
    c.setFont({.face = "Arial", .height = 14, .angle = angle, .underline = angle % 1350 == 0});
    c.setTextBackground(angle < 1000 ? std::optional<Rgb>(0xFFFF99) : std::nullopt);
    c.drawText({560, 500}, "          Reykjav\xEDk");
  }
  c.setFont({.height = 150, .angle = 150, .bold = true});
  c.setBrush(DeviceBrush::hatched(Hatch::Cross, kRgbWhite, 0x006633));
  c.fillText({670, 440}, "Zp");
}

TEST(ContactSheet, ShowsMuchTheSameAtEveryDepth) {
  std::optional<Bitmap> reference;
  for (const PixelFormat format : {PixelFormat::TrueColour, PixelFormat::Paletted, PixelFormat::Monochrome}) {
    const auto sheet = newCanvas(920, 620, format);
    drawShapes(*sheet);
    drawSymbols(*sheet);
    drawTexts(*sheet);
    savePicture(sheet->bitmap(), "contact-sheet-" + std::to_string(sheet->bitmap().bitsPerPixel()));

    // Reduced to black and white so that depths can be compared. The first format serves as the
    // reference, so true colour has to come first.
    Bitmap ink = sheet->bitmap().converted(PixelFormat::Monochrome);
    if (!reference) reference = ink.clone();
    // Up to a tenth of the reference's black pixels may differ. The reference is compared with
    // itself too, which fails if the sheet is blank.
    EXPECT_LT(countDifferences(ink, *reference), countPixels(*reference, kRgbBlack) / 10);
  }
}

}  // namespace
}  // namespace zeph::test
