/*
 * Runs the readers of language clauses over short texts and checks the value each one returns or
 * the error it leaves. A text gets a ParserState of its own, and text left over behind a clause
 * passes unnoticed unless a helper looks for it, as coordSysWithBounds does. Errors collect in a
 * store outside the parser, which is why the failing cases clear it before each text.
 */
#include <gtest/gtest.h>

#include "csys/clause.h"
#include "csys/spaces.h"
#include "frame/errors.h"
#include "language/clauses/coord_sys_clause.h"
#include "language/clauses/style_clauses.h"
#include "language/clauses/values.h"
#include "language/tokens/parser_state.h"

namespace zeph {
namespace {

// The parser is gone when this returns, so a reader must hand back a value that does not point
// into it. The version matters to readers such as parse_PenClause, whose rules depend on it.
template <class Reader>
auto read(Reader reader, std::string_view text, int version = kNoDefinitionVersion) {
  ParserState parser(text, version);
  return reader(parser);
}

// Gives nothing if the keyword or the clause fails. Text left behind the clause fails the test but
// still yields a system.
std::optional<CoordSys> coordSysWithBounds(ParserState& parser) {
  CoordSysClause clause;
  if (!lex_Expect(parser, Keyword::CoordSys) || !parse_CoordSysClause(parser, clause, ClauseBounds::Wanted)) {
    return std::nullopt;
  }
  EXPECT_FALSE(lex_HasToken(parser));
  return csys_InitWithBounds(clause.projection, clause.params, clause.bounds);
}

TEST(Clauses, ValuesAreConstantExpressions) {
  // 2.5 is rounded to 3, not cut to 2.
  EXPECT_EQ(read(parse_IntValue, "5 / 2"), 3);
  EXPECT_EQ(read(parse_NumberPoint, "(-1.5, \"2\")"), (PointD{-1.5, 2}));
  EXPECT_EQ(read(parse_IntPoint, "(1, 2 * 3)"), (Point32{1, 6}));
  EXPECT_EQ(read(parse_Text, "roads & \".dat\""), "roads.dat");
  EXPECT_EQ(read(parse_CharsetName, "\"ansi\""), cs_SystemCharset());
  EXPECT_EQ(read(parse_UnitsClause, "units km"), DistanceUnit::Kilometre);

  ParserState parser("Type = 1");
  EXPECT_EQ(parse_Name(parser), "Type");
  EXPECT_TRUE(lex_Is(parser, Keyword::Equals));
}

TEST(Clauses, PensAndBrushes) {
  EXPECT_EQ(read(parse_PenClause, "(1, 2, &HFF00)"), (PenStyle{.width = 1, .pattern = 2, .colour = 0xFF00}));
  EXPECT_EQ(read(parse_PenClause, "(1, 2, 255, 16711680)").value().colour, kRed);
  // Width 0 with pattern 2 passes at version 300 but not at 450, where width 0 passes with pattern
  // 1.
  EXPECT_TRUE(read(parse_PenClause, "(0, 2, 0)", 300));
  EXPECT_FALSE(read(parse_PenClause, "(0, 2, 0)", 450));
  EXPECT_TRUE(read(parse_PenClause, "(0, 1, 0)", 450));

  // Without a third value the background is white and transparent; giving one makes it opaque.
  EXPECT_EQ(read(parse_BrushClause, "(2, 255)"), (BrushStyle{2, 255, kWhite, true}));
  EXPECT_EQ(read(parse_BrushClause, "(2, 255, 0)"), (BrushStyle{2, 255, kBlack, false}));
}

TEST(Clauses, Symbols) {
  EXPECT_EQ(read(parse_SymbolClause, "(35, 255, 12)"), (SymbolStyle{.code = 35, .colour = 255, .size = 12}));

  const SymbolStyle bitmap = read(parse_SymbolClause, "(\"pin.bmp\", 255, 12, 6)").value();
  EXPECT_EQ(bitmap.kind, SymbolKind::Bitmap);
  EXPECT_EQ(bitmap.bitmapName.view(), "pin.bmp");
  EXPECT_EQ(bitmap.bitmapOptions, kBitmapApplyColour);

  const SymbolStyle font = read(parse_SymbolClause, "(65, 0, 12, \"Signs\", 259, -90)").value();
  EXPECT_EQ(font.kind, SymbolKind::Font);
  EXPECT_EQ(font.font.face.view(), "Signs");
  // The one number 259 sets both the bold bit and the separate halo flag.
  EXPECT_EQ(font.font.styleBits, kFontBold);
  EXPECT_TRUE(font.font.halo);
  // Angles are kept in tenths of a degree within one turn: -90 becomes 270 and so 2700, and 725
  // becomes 5 and so 50.
  EXPECT_EQ(font.angle, 2700);
  EXPECT_EQ(read(parse_SymbolClause, "(65, 0, 12, \"Signs\", 0, 725)").value().angle, 50);
}

TEST(Clauses, CoordinateSystemsSurviveTheirText) {
  for (const char* text : {
           "CoordSys Earth",
           "CoordSys Earth Projection 1, 104 Bounds (10, 60) (-20, 30)",
           "CoordSys Earth Projection 8, 104, \"m\", -75, 0, 0.9996, 500000, 0",
           "CoordSys Earth Projection 3, 9999, 3, 1, 2, 3, 0.1, 0.2, 0.3, -1.5, 2, \"km\", 10, 40, 35, 65, 0, 0 "
           "Affine Units \"km\", 2, 0.5, 10, -0.5, 2, 20 Bounds (-5000, -4000) (5000, 4000)",
           "CoordSys NonEarth Units \"ft\" Bounds (0, 0) (1000, 500)",
       }) {
    const auto system = read(coordSysWithBounds, text);
    ASSERT_TRUE(system) << text << ": " << err_GetText();
    const std::string written = csys_FormatClause(*system, WithBounds::Yes);
    const auto again = read(coordSysWithBounds, written);
    ASSERT_TRUE(again) << written << ": " << err_GetText();
    EXPECT_TRUE(
        csys_SameParams(system->projection, system->params, again->projection, again->params, DatumRule::Compare))
        << written;

    // Bounds are kept as a scale and an offset, so they may move in the last bit but not on the integer grid.
    for (const Point32 corner : {Point32{-1000000000, -1000000000}, Point32{1000000000, 1000000000}}) {
      // Goes from the grid to native coordinates with the first system and back with the second,
      // so a difference between their bounds shows at the corners.
      EXPECT_EQ(xform_NativeToSysInt(xform_SysIntToNative(corner, *system), *again), corner) << written;
    }
  }
}

TEST(Clauses, ACoordinateSystemSetsOnlyWhatWasReadAndWanted) {
  const RectD preset{1, 2, 3, 4};
  // One clause serves all the calls below, so each check sees what earlier calls left in it.
  CoordSysClause clause{.projection = 8, .bounds = preset};
  const auto parse = [&](std::string_view text, ClauseBounds bounds) {
    ParserState parser(text);
    return parse_CoordSysClause(parser, clause, bounds);
  };
  EXPECT_TRUE(parse("Layout", ClauseBounds::Wanted));
  EXPECT_EQ(clause.projection, 8);
  // With bounds ignored, a NonEarth clause may lack them, which is error 615 when they are wanted,
  // and those given do not replace the preset.
  EXPECT_TRUE(parse("NonEarth Units m", ClauseBounds::Ignored));
  EXPECT_TRUE(parse("NonEarth Units m Bounds (9, 8) (7, 6)", ClauseBounds::Ignored));
  EXPECT_EQ(clause.projection, ZEPH_PROJ_PLANE);
  EXPECT_EQ(clause.bounds, preset);
  EXPECT_TRUE(parse("Earth Bounds (9, 8) (7, 6)", ClauseBounds::Wanted));
  // The corners are sorted into minimum and maximum: (9, 8) (7, 6) becomes 7, 6, 9, 8.
  EXPECT_EQ(clause.bounds, (RectD{7, 6, 9, 8}));
}

template <class Reader>
void expectErrors(Reader reader, std::initializer_list<std::pair<const char*, std::int16_t>> cases) {
  for (const auto& [text, number] : cases) {
    err_Clear();
    EXPECT_FALSE(read(reader, text)) << text;
    EXPECT_TRUE(err_Holds(Message{number})) << text << ": " << err_GetText();
    EXPECT_EQ(err_GetCount(), 1) << text << ": " << err_GetText();
  }
}

TEST(Clauses, ReportWhatIsWrong) {
  expectErrors(parse_Name, {{"\"two words\"", 689}, {"5", 689}});
  expectErrors(parse_Text, {{"5", 694}});
  expectErrors(parse_CharsetName, {{"\"Runic\"", 1283}});
  expectErrors(parse_UnitsClause, {{"\"m\"", 615}, {"units \"cubit\"", 606}, {"units \"sq m\"", 646}});
  // A negative width is refused with 615, like a missing value; a number out of range or not whole
  // gives 465.
  expectErrors(parse_PenClause, {{"(1, 2)", 615},
                                 {"(-1, 2, 0)", 615},
                                 {"(1.5, 2, 0)", 465},
                                 {"(1, 256, 0)", 465},
                                 {"(10, 2, 0)", 465},
                                 {"x", 804}});
  expectErrors(parse_BrushClause, {{"(256, 0)", 465}, {"(2, 0, 0, 0)", 615}, {"2", 805}});
  expectErrors(parse_SymbolClause, {{"(32768, 0, 9)", 465}, {"(\"a.bmp\", 0, 9)", 615}, {"2", 806}});
  // One projection value too many gives 635, too few give 636. The affine case has no inverse,
  // since 1 * 4 - 2 * 2 is 0.
  expectErrors(coordSysWithBounds, {{"CoordSys Earth Projection 1, 104, 7", 635},
                                    {"CoordSys Earth Projection 8, 104, \"m\", -75", 636},
                                    {"CoordSys Earth Projection 1", 636},
                                    {"CoordSys Earth Affine Units m, 1, 2, 0, 2, 4, 0", 1357},
                                    {"CoordSys NonEarth Units m", 615}});
}

}  // namespace
}  // namespace zeph
