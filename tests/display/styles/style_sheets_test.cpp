// Draws the reference sheets of docs/styles.md, and checks that no two styles on a sheet look alike.
#include <gtest/gtest.h>

#include <set>

#include "display/styles/lines/line_styles.h"
#include "display/styles/lines/styled_shapes.h"
#include "display/styles/symbols/point_symbols.h"
#include "display/styles/text/fonts.h"
#include "display/styles/text/text_effects.h"
#include "frame/styles/default_styles.h"
#include "support/canvas.h"
#include "support/pictures.h"

namespace zeph {
namespace {

constexpr Colour kInk = 0x1F4E9C;
constexpr Colour kPaper = 0xFFF3C4;

// The sum is made in int and only then narrowed to 16 bits by rect_Point32To16, so adding an
// offset cannot wrap before the conversion sees it.
Point16 at(Point16 corner, int x, int y) { return rect_Point32To16({corner.x + x, corner.y + y}, DeviceRange::Full); }

// A grid of captioned samples, filled row by row.
class Sheet {
 public:
  // The canvas is sized once for columns times rows cells and never grows, so a caller must ask
  // for at least as many cells as it adds samples.
  Sheet(int columns, int rows, DeviceSize cell, int captionWidth, Colour background = kWhite)
      : canvas_(columns * cell.width, rows * cell.height), columns_(columns), cell_(cell), captionWidth_(captionWidth) {
    canvas_.bitmap().fill(background);
  }

  // `draw` gets the state and the top left of the room beside the caption.
  template <class Draw>
  void add(const std::string& caption, Draw draw) {
    // The column is the remainder and the row the quotient of the running count. With 10 columns
    // of 96 by 56, sample 23 lies in column 3 of row 2, at (288, 112).
    const Point16 corner = at({}, count_ % columns_ * cell_.width, count_ / columns_ * cell_.height);
    ++count_;
    font_Select(canvas_.state, {.size = 9});
    gdi_TextOut(canvas_.state, corner.x + 8, corner.y + cell_.height / 2 + 4, caption);
    draw(canvas_.state, at(corner, captionWidth_, 0));

    // Only the pixels right of the caption are compared, because the captions differ and would
    // make every sample look unique. Reading them in a fixed order from cells of one size makes
    // the vectors comparable.
    std::vector<Rgb> pixels;
    for (int y = 0; y < cell_.height; ++y) {
      for (int x = captionWidth_; x < cell_.width; ++x) pixels.push_back(canvas_.pixel(corner.x + x, corner.y + y));
    }
    // insert reports false when an equal vector is already held. The check is not fatal, so the
    // remaining samples are still drawn and the sheet is still saved for inspection.
    EXPECT_TRUE(samples_.insert(pixels).second) << caption << " looks like an earlier sample";
  }

  void save(const char* name) const { test::savePicture(canvas_.bitmap(), name); }

 private:
  test::Canvas canvas_;
  int columns_;
  DeviceSize cell_;
  int captionWidth_;
  int count_ = 0;
  // Whole pixel vectors are kept rather than hashes, so two samples count as alike only if every
  // pixel agrees.
  std::set<std::vector<Rgb>> samples_;
};

TEST(StyleSheets, LineStyles) {
  // The division rounds down, so three columns have room for all styles as long as their count is
  // a multiple of three.
  Sheet sheet(3, lsty_StyleCount() / 3, {330, 40}, 36, 0xF4F2EC);
  // The loop ends at the first number without a style, so the styles must be numbered without gaps
  // to be all on the sheet.
  for (std::uint32_t pattern = kPenSolid; lsty_FindStyle(pattern); ++pattern) {
    sheet.add(std::to_string(pattern) + (lsty_CanInterleave(pattern) ? "*" : ""),
              [&](DrawState& state, Point16 corner) {
                gdi_SetPen(state, {1, pattern, 0, kInk});
                lsty_Polyline(state, std::array{at(corner, 4, 20), at(corner, 104, 20)});
                gdi_SetPen(state, {2, pattern, 0, kInk});
                // The bent line shows how the pattern runs round a corner. Its last x of 280 stays
                // within the 294 pixels that a cell of 330 leaves beside its caption.
                lsty_Polyline(state, std::array{at(corner, 124, 26), at(corner, 204, 14), at(corner, 280, 24)});
              });
  }
  sheet.save("line-styles");
}

TEST(StyleSheets, Brushes) {
  Sheet sheet(10, 7, {96, 56}, 28);
  for (int pattern = kBrushNone; pattern <= kBrushLastBitmap; ++pattern) {
    // The brush numbers form two separate ranges. Skipping those between leaves no empty cells,
    // since a cell is chosen by the number of samples added and not by the pattern.
    if (pattern > kBrushDiagonalCross && pattern < kBrushFirstBitmap) continue;
    sheet.add(std::to_string(pattern), [&](DrawState& state, Point16 corner) {
      gdi_SetBrush(state, {pattern, kInk, kPaper});
      lsty_Rectangle(state, rect_FromPoints16(at(corner, 0, 4), at(corner, 64, 52)));
    });
  }
  sheet.save("brushes");
}

TEST(StyleSheets, Symbols) {
  Sheet sheet(12, 2, {80, 52}, 26);
  // Codes 32 to 54 are 23 symbols, which leaves one of the 24 cells empty.
  for (std::uint16_t code = 32; code <= 54; ++code) {
    sheet.add(std::to_string(code), [&](DrawState& state, Point16 corner) {
      font_DrawSymbol(state, at(corner, 24, 26), {.code = code, .colour = kInk, .size = 24});
    });
  }
  sheet.save("symbols");
}

TEST(StyleSheets, Effects) {
  const struct {
    const char* name;
    std::uint16_t word;
    // The box is not part of the style word, so it is given separately; "plain" and "box" both
    // have word 0.
    bool box = false;
  } effects[] = {{"plain", 0},       {"bold", 1},           {"italic", 2},    {"underline", 4},
                 {"strike-out", 8},  {"shadow", 32},        {"halo", 256},    {"all caps", 512},
                 {"expanded", 1024}, {"halo, shadow", 288}, {"box", 0, true}, {"box, shadow", 32, true}};
  // Twelve text samples and the six symbol samples below fill the 18 cells exactly.
  Sheet sheet(3, 6, {320, 52}, 130, 0xB9D8C2);
  for (const auto& effect : effects) {
    sheet.add(std::to_string(effect.word) + " " + effect.name, [&](DrawState& state, Point16 corner) {
      FontStyle font = {.size = 20, .foreColour = kInk, .backColour = kPaper, .box = effect.box};
      sty_UnpackSymbolStyleWord(effect.word, font);
      font_Select(state, font);
      text_DrawString(state, corner.x + 2, corner.y + 34, "Uppsala");
    });
  }

  for (const auto& effect : {std::pair{"0 symbol", 0},
                             {"1 bold symbol", 1},
                             {"16 border", 16},
                             {"32 shadow", 32},
                             {"256 halo", 256},
                             {"288 halo, shadow", 288}}) {
    sheet.add(effect.first, [&](DrawState& state, Point16 corner) {
      SymbolStyle symbol = sty_ToFontSymbol({.code = 35, .colour = kRed, .size = 24});
      sty_SetSymbolStyleWord(symbol, effect.second);
      // Each pass moves 48 pixels right and turns the symbol by 200, giving angles 0, 200 and 400
      // at x 22, 70 and 118. The effect is thus seen on turned symbols too.
      for (int i = 0; i < 3; ++i, symbol.angle += 200) font_DrawSymbol(state, at(corner, 22 + 48 * i, 26), symbol);
    });
  }
  sheet.save("effects");
}

}  // namespace
}  // namespace zeph
