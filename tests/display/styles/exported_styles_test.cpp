/*
 * Converts pens, fonts and symbols to the records that hosts use and back, and checks which parts
 * survive. The later tests also feed in records with values that an export would not write, and
 * list custom symbols and line styles through the host's calls.
 */
#include "display/styles/exported_styles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/styles/symbols/custom_symbols.h"
#include "frame/styles/default_styles.h"
#include "platform/image/image.h"
#include "support/temp_folder.h"

namespace zeph::test {
namespace {

SymbolStyle roundTrip(const SymbolStyle& symbol) {
  ApiSymbol record{};
  api_SymbolToRecord(record, symbol);
  return api_SymbolFromRecord(record);
}

TEST(ExportedStyles, APenWithoutALineStaysWithout) {
  // Each entry holds the pattern, the style exported for it and the pattern that comes back. Both
  // 0 and kPenNone export as 0 and return as 0.
  for (const auto& [pattern, style, back] :
       {std::tuple{0U, 0, 0U}, {kPenNone, 0, 0U}, {kPenSolid, 1, kPenSolid}, {3U, 3, 3U}, {0xA0U, 0xA0, 0xA0U}}) {
    // The sevens show whether the export leaves the reserved bytes alone.
    ApiPen record = {.style = -1, .width = 0, .reserved = {7, 7}, .colour = 0};
    api_PenToRecord(record, {.width = 25, .pattern = pattern, .flags = 9, .colour = kRed});
    EXPECT_EQ(record.style, style);
    EXPECT_EQ(record.reserved[0], 7);
    // The flags are not in the expected pen: the 9 is lost on the way.
    EXPECT_EQ(api_PenFromRecord(record), (PenStyle{.width = 25, .pattern = back, .colour = kRed}));
  }
}

TEST(ExportedStyles, FontsKeepEightBitsAndThirtyOneCharacters) {
  FontStyle font = {.styleBits = 0x1A3, .halo = true, .expanded = true, .size = 11, .backColour = kRed, .box = true};
  font.face = "Serif";
  ApiFont record{};
  api_FontToRecord(record, font);
  // 0x1A3 loses its ninth bit, 0x100, and comes back as 0xA3.
  font.styleBits = 0xA3;
  EXPECT_EQ(api_FontFromRecord(record), font);

  // Leaves no terminator in the record, so the import has to stop by itself, after 31 characters.
  std::fill(std::begin(record.face), std::end(record.face), 'x');
  EXPECT_EQ(api_FontFromRecord(record).face.view(), std::string(31, 'x'));
}

TEST(ExportedStyles, SymbolsOfEachKind) {
  EXPECT_EQ(roundTrip(kDefaultSymbol), sty_ToFontSymbol(kDefaultSymbol));
  // Records hold whole degrees, so 455 tenths come back as 450.
  EXPECT_EQ(roundTrip({.kind = SymbolKind::Font, .angle = 455}).angle, 450);

  SymbolStyle pin = {.colour = kRed, .size = 18, .bitmapOptions = kBitmapApplyColour};
  sym_SetCustomName(pin, "PIN.BMP");
  EXPECT_EQ(roundTrip(pin), pin);

  ApiSymbol record{};
  record.kind = ZEPH_SYMBOL_BITMAP;
  record.applyColour = 2;
  record.showBackground = 3;
  // Of the values 2 and 3, just the odd one switches its option on.
  EXPECT_EQ(api_SymbolFromRecord(record).bitmapOptions, kBitmapShowBackground);
  record.kind = 9;
  // An unknown kind falls back to that of the symbol passed as the second argument.
  EXPECT_EQ(api_SymbolFromRecord(record, pin).kind, SymbolKind::Bitmap);
}

TEST(ExportedStyles, HostsListCustomSymbolsAndLineStyles) {
  const TempFolder folder;
  const Bytes file = img_Encode(Bitmap::create(4, 4, PixelFormat::Paletted).value(), ImageFormat::Bmp).value();
  folder.write("tower.bmp", std::string(file.begin(), file.end()));
  sym_UseFolder(folder.path());

  ASSERT_TRUE(CVLoadCustomSymbols());
  EXPECT_EQ(CVGetCustomSymbolCount(), 1);
  char name[] = "#######";
  // The size of 5 includes the terminator, which leaves four letters of the name.
  CVGetCustomSymbolName(0, name, 5);
  EXPECT_STRCASEEQ(name, "towe");
  CVGetCustomSymbolName(1, name, 5);
  EXPECT_STREQ(name, "");
  CVUnloadCustomSymbols();
  EXPECT_EQ(CVGetCustomSymbolCount(), 0);
  // The folder setting is shared by the whole process and must not point to a folder that is about
  // to be deleted.
  sym_UseFolder({});

  EXPECT_GT(CVGetLineStyleCount(), 32);
  EXPECT_TRUE(CVCanInterleavePen(0x100 + ZEPH_PEN_INTERLEAVED + 32));
  EXPECT_FALSE(CVCanInterleavePen(ZEPH_PEN_FIRST_LINE_STYLE));
}

}  // namespace
}  // namespace zeph::test
