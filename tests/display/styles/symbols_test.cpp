/*
 * Draws font and bitmap symbols on a small canvas and compares pixels, ink bounds and symbol lists
 * with what the input should give. Bitmap files are composed in memory, then either decoded
 * directly or written to a temporary folder that the fixture names as the symbol folder. The
 * loader's folder and its loaded symbols outlive a single call, so the fixture sets the folder
 * before each test and clears both afterwards. The last tests check how a picture with a
 * transparent index is split into opaque rectangles.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

#include "display/styles/symbols/bitmap_symbols.h"
#include "display/styles/symbols/opaque_blocks.h"
#include "display/styles/symbols/point_symbols.h"
#include "display/styles/symbols/symbol_file.h"
#include "frame/errors.h"
#include "frame/styles/default_styles.h"
#include "support/canvas.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace zeph {
namespace {

using test::Canvas;

constexpr Colour kBlue = 0x0000FF;
constexpr Colour kGreen = 0x00FF00;
constexpr Point16 kCentre = {50, 50};

// 12 points are 16 pixels.
constexpr int kSide = 16;
// At this size a 16 by 16 file is drawn unscaled around kCentre, so file pixel (0, 0) lands on
// (42, 42) and (15, 0) on (57, 42). The pixel checks below rely on this.
constexpr std::uint16_t kSizeOneToOne = 12;

using IndexAt = std::function<int(int x, int y)>;

// Writes a 14-byte file header, a 40-byte info header, a full palette and the rows. With 4 bits
// and the default side that is 54 + 64 + 128 = 246 bytes. Each value from indexAt must fit in the
// given number of bits, or it would spill into neighbouring pixels.
std::string bitmapFile(int bits, std::vector<Colour> palette, const IndexAt& indexAt, int side = kSide) {
  Bytes file;
  ByteWriter out = ByteWriter::appendingTo(file);
  out.text("BM", 14);
  // The fourth word holds two 16-bit fields: one plane in the low half and the depth in the high
  // half, so they land at offsets 26 and 28 of the file.
  for (const int word : {40, side, side, 1 | bits << 16, 0, 0, 0, 0, 0, 0}) out.i32(word);
  // A short palette is filled up with zeros, which are black, to the full 2, 16 or 256 entries.
  palette.resize(std::size_t{1} << bits);
  for (const Colour colour : palette) out.u32(colour);
  // A positive height means that the bottom row comes first in the file.
  for (int y = side - 1; y >= 0; --y) {
    // Rows are padded to a multiple of four bytes: 16 pixels of 1 bit need two bytes but take
    // four.
    Bytes row((side * bits + 31) / 32 * 4);
    // The leftmost pixel sits in the highest bits of its byte. With 4 bits, pixel 2 goes to byte 1
    // shifted by 4, and pixel 3 to the same byte shifted by 0.
    for (int x = 0; x < side; ++x) row[x * bits / 8] |= indexAt(x, y) << (8 - bits - x * bits % 8);
    out.bytes(row);
  }
  return std::string(asText(file));
}

std::string plainFile(Colour colour) {
  return bitmapFile(4, {colour}, [](int, int) { return 0; });
}

SymbolStyle bitmapSymbol(std::string_view name, std::uint32_t options = 0) {
  return {.colour = kRed,
          .size = kSizeOneToOne,
          .kind = SymbolKind::Bitmap,
          .bitmapName = StyleName(name),
          .bitmapOptions = options};
}

// Each call uses a fresh canvas, so two results differ only through the arguments and the loader's
// state. The bitmap is moved out before the canvas goes.
Bitmap draw(const SymbolStyle& symbol, Colour background = kWhite, bool printLogic = false) {
  Canvas canvas(100, 100);
  canvas.bitmap().fill(background);
  canvas.state.printLogic = printLogic;
  font_DrawSymbol(canvas.state, kCentre, symbol);
  return std::move(canvas.bitmap());
}

TEST(FontSymbols, ARotatedSymbolStaysCentredAndWithinItsHalfSize) {
  for (const DeviceResolution resolution : {DeviceResolution{96, 96}, {144, 144}}) {
    for (std::uint16_t angle = 0; angle < 3600; angle += 175) {
      Canvas canvas(100, 100, resolution);
      SymbolStyle square = sty_ToFontSymbol({.code = 32, .size = 24});
      square.angle = angle;
      font_DrawSymbol(canvas.state, kCentre, square);

      // Rounding may shift the centre by a pixel, but the ink may not exceed twice the half size
      // at any angle. The bounds must be non-empty first, or the comparisons would say nothing.
      const DeviceRect ink = test::inkBounds(canvas.bitmap());
      const DeviceSize half = font_GetSymbolHalfSize(canvas.state, square);
      ASSERT_FALSE(ink.empty());
      EXPECT_NEAR((ink.left + ink.right) / 2.0, kCentre.x, 1) << angle;
      EXPECT_NEAR((ink.top + ink.bottom) / 2.0, kCentre.y, 1) << angle;
      EXPECT_LE(ink.width(), 2 * half.width) << angle;
      EXPECT_LE(ink.height(), 2 * half.height) << angle;
    }
  }
  EXPECT_TRUE(test::inkBounds(draw({.code = 31, .size = 24})).empty());
}

TEST(FontSymbols, ABorderIsAHaloThatMayBeBlack) {
  // Gives the back colour only when the halo is on, so one returned value shows both whether there
  // is a rim and what colour it has.
  const auto rim = [](const FontStyle& block) {
    const FontStyle font = font_SymbolToFontStyle({.kind = SymbolKind::Font, .font = block});
    return font.halo ? font.backColour : kNoColour;
  };
  EXPECT_EQ(rim({.backColour = kRed}), kNoColour);
  EXPECT_EQ(rim({.styleBits = kFontBorder}), kBlack);
  EXPECT_EQ(rim({.halo = true}), kWhite);
  // White is the usual rim colour, but white ink would not stand out from it, so black is expected
  // here.
  EXPECT_EQ(rim({.halo = true, .foreColour = kWhite}), kBlack);
  EXPECT_EQ(rim({.halo = true, .backColour = kRed}), kRed);
}

TEST(FontSymbols, AColourThatTheDeviceLacksIsFilledLikeAShape) {
  Canvas canvas(100, 100, {}, PixelFormat::Paletted);
  constexpr Colour kOdd = 0xC11D17;
  // The test means something only if the palette lacks this colour, so that is asserted before
  // drawing.
  ASSERT_NE(canvas.context->nearestColour(kOdd), kOdd);
  font_DrawSymbol(canvas.state, kCentre, {.code = 32, .colour = kOdd, .size = 24});
  EXPECT_EQ(canvas.pixel(kCentre.x, kCentre.y), canvas.context->nearestColour(kOdd));
  // The filled shape must have the size of the ordinary glyph, so their top edges are compared
  // with one pixel of tolerance.
  EXPECT_NEAR(test::inkBounds(canvas.bitmap()).top, test::inkBounds(draw({.code = 32, .size = 24})).top, 1);
}

class BitmapSymbols : public testing::Test {
 protected:
  BitmapSymbols() { sym_UseFolder(root_ / "symbols"); }
  ~BitmapSymbols() override {
    // The loaded symbols are dropped and the folder is unset while root_ still exists, since
    // members are destroyed after this body. Otherwise the next test could find this one's
    // bitmaps.
    sym_FreeAll();
    sym_UseFolder("");
  }

  std::string write(const std::string& name, const std::string& content) const {
    return root_.write("symbols/" + name, content);
  }

  static std::vector<std::string_view> names() {
    std::vector<std::string_view> all;
    for (int i = 0; i < sym_GetCount(); ++i) all.push_back(sym_GetSymbolName(i));
    return all;
  }

  test::TempFolder root_;
};

// The order ignores case: in byte order "C.BMP" would come before "b.bmp". Of two names that
// differ only in case one is kept, and unusable files are passed over without an error.
TEST_F(BitmapSymbols, TheScanIsSortedAndPassesOverWhatItCannotUse) {
  write("b.bmp", plainFile(kBlue));
  write("C.BMP", plainFile(kGreen));
  write("c.bmp", plainFile(kBlue));
  write("A.BMP", "not a bitmap");
  write("d.txt", plainFile(kBlue));
  err_Clear();
  sym_LoadAll();
  EXPECT_EQ(names(), (std::vector<std::string_view>{"b.bmp", "C.BMP"}));
  EXPECT_EQ(err_GetCount(), 0);

  SymbolStyle byPlace = bitmapSymbol("b.bmp");
  // A code from kFirstBitmapCode upwards picks by place in the sorted list and wins over the name.
  // Place 1 is the green "C.BMP", although the name says "b.bmp".
  byPlace.code = kFirstBitmapCode + 1;
  EXPECT_EQ(draw(byPlace).pixel(50, 50), kGreen);

  // Together with the two symbols already loaded these are two more than the limit, so the count
  // must stop at kMaxCustomSymbols.
  for (int i = 0; i < kMaxCustomSymbols; ++i) write("more" + std::to_string(i) + ".bmp", plainFile(kBlue));
  sym_LoadAll();
  EXPECT_EQ(sym_GetCount(), kMaxCustomSymbols);
}

TEST_F(BitmapSymbols, OnlyARefreshNoticesAChangedFileAndOnlyAReloadOneThatIsGone) {
  const std::string gone = write("gone.bmp", plainFile(kBlue));
  write("pin.bmp", plainFile(kBlue));
  sym_LoadAll();

  std::filesystem::remove(gone);
  const std::string pin = write("pin.bmp", plainFile(kGreen));
  // Both versions have the same length, so only the time tells them apart. Moving it five seconds
  // ahead makes the change visible even where file times are coarse.
  std::filesystem::last_write_time(pin, std::filesystem::last_write_time(pin) + std::chrono::seconds(5));
  sym_LoadAll();
  EXPECT_EQ(draw(bitmapSymbol("pin.bmp")).pixel(50, 50), kBlue);
  sym_RefreshFromFolder();
  EXPECT_EQ(draw(bitmapSymbol("pin.bmp")).pixel(50, 50), kGreen);
  // The refresh has reread "pin.bmp" but still lists the deleted "gone.bmp"; only the reload
  // starts from what is on disk.
  EXPECT_EQ(sym_GetCount(), 2);
  sym_ReloadAll();
  EXPECT_EQ(names(), (std::vector<std::string_view>{"pin.bmp"}));
}

TEST_F(BitmapSymbols, AHeaderThatDoesNotMatchTheFileIsRefused) {
  const std::string sound = plainFile(kBlue);
  ASSERT_TRUE(sym_DecodeBitmap(asBytes(sound)));
  // Every proper prefix is tried, from the empty file to one byte short, so each cut inside a
  // header, the palette or a row is covered.
  for (std::size_t size = 0; size < sound.size(); ++size) EXPECT_FALSE(sym_DecodeBitmap(asBytes(sound).first(size)));
  EXPECT_FALSE(sym_DecodeBitmap(asBytes(sound + std::string(kSymbolFileLimit - sound.size(), '\0'))));

  // Signature, header size, width, height, negative height, planes, depth, compression.
  for (const auto& [at, value] :
       {std::pair{0, 'C'}, {14, 12}, {18, 17}, {22, 0}, {25, -1}, {26, 2}, {28, 24}, {30, 2}}) {
    std::string file = sound;
    // One byte is changed at a time. Width 17, for example, needs rows of 12 bytes instead of 8,
    // more than the file holds; -1 in the top byte of the height makes it negative.
    file[at] = value;
    EXPECT_FALSE(sym_DecodeBitmap(asBytes(file))) << at;
  }
}

TEST_F(BitmapSymbols, AMissingMalformedOrPathBearingNameDrawsTheDefaultSymbol) {
  write("pin.bmp", plainFile(kBlue));
  write("sub/pin.bmp", plainFile(kBlue));
  write("c:pin.bmp", plainFile(kBlue));
  // The first 130 bytes hold the headers, the palette and one and a half of the 16 rows.
  write("short.bmp", plainFile(kBlue).substr(0, 130));
  // A sound file really exists at this place, as at the other paths with folders, so the default
  // symbol shows that the name was refused and not merely that nothing was found.
  root_.write("outside.bmp", plainFile(kBlue));

  const Bitmap standIn = draw({.code = kDefaultSymbolCode, .colour = kRed, .size = kSizeOneToOne});
  for (const char* name :
       {"", "none.bmp", "short.bmp", "../outside.bmp", "..\\outside.bmp", "sub/pin.bmp", "c:pin.bmp", ".."}) {
    EXPECT_EQ(test::countDifferences(draw(bitmapSymbol(name)), standIn), 0) << name;
  }
  EXPECT_EQ(draw(bitmapSymbol("PIN.BMP")).pixel(50, 50), kBlue);
}

TEST_F(BitmapSymbols, TheOptionsChooseInkAndBackgroundAndPrintingAgrees) {
  std::mt19937 random(3);
  // Ink at the top left and paper beside it; noise below.
  const auto picture = [&](int ink, int paper, int colours) {
    // The top four rows have ink in columns 0 to 3 and paper to the right; the rest is noise. The
    // generator is captured by reference, so its sequence runs on from pixel to pixel and file to
    // file.
    return [=, &random](int x, int y) { return y > 3 ? static_cast<int>(random() % colours) : x < 4 ? ink : paper; };
  };
  // Black ink and white paper have different palette indices in the four files, so ink and
  // background cannot be told by a fixed index.
  write("1a.bmp", bitmapFile(1, {kBlack, kWhite}, picture(0, 1, 2)));
  write("1b.bmp", bitmapFile(1, {kWhite, kBlack}, picture(1, 0, 2)));
  write("4.bmp", bitmapFile(4, {kBlue, kBlack, kWhite}, picture(1, 2, 3)));
  write("8.bmp", bitmapFile(8, {kWhite, kGrey, kBlue, kBlack}, picture(3, 0, 4)));

  for (const char* name : {"1a.bmp", "1b.bmp", "4.bmp", "8.bmp"}) {
    for (std::uint32_t options = 0; options < 4; ++options) {
      SCOPED_TRACE(name + (" " + std::to_string(options)));
      const Bitmap screen = draw(bitmapSymbol(name, options), kGreen);
      // The pixel just left of the symbol keeps the green of the canvas. The next two checks look
      // at file pixels (0, 0), which is ink, and (15, 0), which is paper.
      EXPECT_EQ(screen.pixel(41, 42), kGreen);
      EXPECT_EQ(screen.pixel(42, 42), options & kBitmapApplyColour ? kRed : kBlack);
      EXPECT_EQ(screen.pixel(57, 42), options & kBitmapShowBackground ? kWhite : kGreen);
      EXPECT_EQ(test::countDifferences(screen, draw(bitmapSymbol(name, options), kGreen, true)), 0);
    }
  }
}

TEST_F(BitmapSymbols, TheSizeIsScaledAndCappedAtFortyEightPoints) {
  write("pin.bmp", plainFile(kBlue));
  SymbolStyle symbol = bitmapSymbol("pin.bmp");
  symbol.size = 60;
  // 60 points are capped at 48, which are 64 pixels, so the ink reaches 32 pixels to each side of
  // 50.
  EXPECT_EQ(test::inkBounds(draw(symbol)), (DeviceRect{18, 18, 82, 82}));
  const SymbolScale half(0.5);
  // The scale applies before the cap: half of 60 is 30 points or 40 pixels, so 30 to 70. Capping
  // first would give 24 points and only 32 pixels.
  EXPECT_EQ(test::inkBounds(draw(symbol)), (DeviceRect{30, 30, 70, 70}));
}

TEST(OpaqueBlocks, SimplePicturesTakeFewCopies) {
  // The 16 by 16 picture is mapped to a target of 32 by 32, so each edge in the picture appears
  // doubled: columns 2 to 12 become 4 to 26.
  const auto blocksOf = [](const IndexAt& indexAt, int transparentIndex) {
    const Bitmap bitmap = sym_DecodeBitmap(asBytes(bitmapFile(8, {}, indexAt))).value();
    std::vector<DeviceRect> targets;
    for (const BitmapBlock& block : dib_FindOpaqueBlocks({0, 0, 32, 32}, bitmap, transparentIndex)) {
      targets.push_back(block.target);
    }
    return targets;
  };
  using Rects = std::vector<DeviceRect>;
  EXPECT_EQ(blocksOf([](int x, int) { return 255 - x; }, kNoTransparentIndex), (Rects{{0, 0, 32, 32}}));
  EXPECT_EQ(blocksOf([](int x, int) { return x >= 8; }, 0), (Rects{{16, 0, 32, 32}}));
  EXPECT_EQ(blocksOf([](int x, int y) { return x >= 2 && x < 13 && y >= 1 && y < 9; }, 0), (Rects{{4, 2, 26, 18}}));
}

TEST(OpaqueBlocks, AFileCannotMakeTheSplittingDeep) {
  // Opaque and transparent rows alternate, so 30000 rows give 15000 separate blocks. Splitting off
  // one stripe per nested call would go thousands of calls deep.
  Bitmap stripes = Bitmap::create(1, 30000, PixelFormat::Monochrome).value();
  for (int y = 0; y < stripes.height(); ++y) stripes.indexRow(y)[0] = y % 2;
  EXPECT_EQ(dib_FindOpaqueBlocks(stripes.bounds(), stripes, 0).size(), 15000U);
}

}  // namespace
}  // namespace zeph
