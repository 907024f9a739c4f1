/*
 * Checks the reading and writing of table definition text by passing it through a real file. The
 * fixture stores a text as t.tab, reads it into a fresh descriptor and can write that descriptor
 * back over the same file for comparison. Both the current layout and the older one with colon
 * headings are covered, along with refused input, adjusted widths and names, and raster control
 * points. Because each read replaces t.tab, a second read in one test changes the file under the
 * first table.
 */
#include "../table_fixture.h"
#include "frame/text/identifier.h"
#include "language/tokens/keywords.h"
#include "messages/data_files.h"
#include "messages/language.h"
#include "tables/definition/raster_registration.h"
#include "tables/definition/reader.h"
#include "tables/definition/writer.h"

namespace zeph::test {
namespace {

const std::string kHeader = "!table\n!version 400\n!charset WindowsLatin1\n\nDefinition Table\n";
// Version 200 goes with the older layout: headings such as FORMAT: and FIELDS:, columns without
// semicolons, and no Definition Table line.
const std::string kOldHeader = "!table\n!version 200\n";
const std::string kOneField = "  Fields 1\n    a integer ;\n";

class Definition : public TableFixture {
 protected:
  // Null means that the reader refused the text. The descriptor is then discarded, and the reason
  // has to be taken from the error list.
  std::unique_ptr<TableDescriptor> read(const std::string& text) const {
    auto table = std::make_unique<TableDescriptor>();
    table->name = "t";
    table->definitionFile = file_Register(folder.write("t.tab", text), FileType::Table);
    DefinitionState state{.descriptor = *table};
    return tab_ReadDefinition(state) ? std::move(table) : nullptr;
  }

  // Writes to the table's own definition file, t.tab, and reads that back. Carriage returns are
  // dropped so that expected texts can use plain newlines.
  std::string written(TableDescriptor& table) const {
    EXPECT_TRUE(tab_WriteDefinition(table)) << err_GetText();
    std::string text = folder.read("t.tab");
    std::erase(text, '\r');
    return text;
  }
};

// Each text is already in the exact form that the writer produces, down to spacing, clause order
// and doubled quotes, so a lost or reordered clause shows up as a plain difference. A text added
// here must use the writer's own spelling, not merely one that the reader accepts.
TEST_F(Definition, IsWrittenBackAsItWasRead) {
  const std::string definitions[] = {
      "!table\n!version 450\n!charset WindowsLatin2\n!readentire_version 400\n!edit_version 500\n\nDefinition Table\n"
      "  Description \"The \"\"best\"\" roads\"\n  File \"Data/Roads.DAT\"\n  Type NATIVE charset \"MacRoman\"\n"
      "  Fields 7\n    a char (10) Index 2 Unique ;\n    b decimal (8, 2) ReadOnly ;\n    c integer Index 1 ;\n"
      "    d smallint ;\n    e date ;\n    f logical ;\n    g float ;\nReadOnly\n"
      "begin_metadata\n\"\\Owner\" = \"me\"\nend_metadata\n",
      kHeader + "  Type NATIVE2 charset \"Neutral\"\n" + kOneField,
      kHeader + "  Type DBF charset \"CodePage850\"\n" + kOneField,
      kHeader + "  Type ASCII delimiter 09 titles charset \"Neutral\"\n" + kOneField,
      kHeader + "  Type ASCII delimiter \";\" charset \"Neutral\"\n" + kOneField,
      kHeader + "  Type WKS titles range \"A1:B2\"\n" + kOneField,
      kHeader + "  Type XLS\n" + kOneField,
      kHeader + "  Type ACCESS Database \"Shop.mdb\" Table \"a \"\"b\"\"\" charset \"Neutral\" Password \"pw\"\n" +
          kOneField,
      kHeader +
          "  Type ODBC\nbegin_metadata\n\"\\Server\" = \"\"\n\"\\Server\\Query\" = \"far\"\n"
          "\"\\Server\\ConnectString\" = \"DSN=x\"\n\"\\CACHE\" = \"OFF\"\n\"\\IsReadOnly\" = "
          "\"FALSE\"\nend_metadata\n",
      kHeader +
          "  File \"Scan.png\"\n  Type \"RASTER\"\n  (0, 0) (0, 90) Label \"a\",\n  (-1.25, 0) (100, 90) Label \"b\",\n"
          "  (0, 1) (0, 0) Label \"c\"\n  CoordSys NonEarth Units \"m\"\n  Units \"km\"\n  Width 100 Height 90\n"
          "  Resolution 1.5, 2\n  Button 2, 3\n  RasterStyle 1 20\n  RasterStyle 4 1\n  RasterStyle 5 255\n",
      kOldHeader +
          "DESCRIPTION: Old: but good\nFILE: Roads.dbf\nFORMAT: DBF charset MAC\nFIELDS: 3\n"
          "    a char (10) Index 1 Unique\n    b decimal (8, 2) ReadOnly\n    c memo\nReadOnly\n",
      kOldHeader + "FORMAT: ASCII delimiter \",\" titles charset CodePage850\nFIELDS: 1\n    a date\n",
      kOldHeader + "FORMAT: WKS titles range \"A1 B2\"\nFIELDS: 1\n    a float\n",
      kOldHeader + "FIELDS: 1\n    a logical\nReadOnly\nbegin_metadata\n\"\\k\" = \"v\"\nend_metadata\n",
  };
  for (const std::string& text : definitions) {
    const auto table = read(text);
    ASSERT_TRUE(table) << text << err_GetText();
    EXPECT_EQ(written(*table), text);
  }
}

TEST_F(Definition, AMetadataBlockThatCannotBeReadIsRefusedWithTheLineOfTheFile) {
  for (const std::string& header : {kHeader + kOneField, kOldHeader + "FIELDS: 1\n    a logical\n"}) {
    const std::string text = header + "begin_metadata\n\"\\k\" = \"v\"\n\"\\A\\B\\\" =\n\"more\"\nend_metadata\n";
    err_Clear();
    EXPECT_FALSE(read(text));
    EXPECT_TRUE(err_Holds(msg::UnexpectedToken)) << err_GetText();
    const auto lines = std::ranges::count(text.substr(0, text.find("\"\\A")), '\n') + 1;
    EXPECT_THAT(err_GetText(), testing::HasSubstr("t.tab cannot be read at line " + std::to_string(lines) + "."));
  }
}

TEST_F(Definition, SkipsWhatItDoesNotKnowAndLimitsWidths) {
  const auto table = read(
      "!TABLE\n!Version 300\nDefinition Table Colour 7 ' a comment\nType \"dbf\" Fields 3 a Char(300) some words;"
      "b Decimal(30, 25); c Decimal(1, 1);\nbegin_metadata\nend_metadata\nnot a statement");
  ASSERT_TRUE(table) << err_GetText();
  // Widths are brought into range: 300 characters become 254, decimal (30, 25) becomes (20, 18)
  // and (1, 1) becomes (1, 0). The text names no charset, and WindowsLatin1 is written for it.
  EXPECT_THAT(written(*table),
              testing::EndsWith("  Type DBF charset \"WindowsLatin1\"\n  Fields 3\n    a char (254) ;\n"
                                "    b decimal (20, 18) ;\n    c decimal (1, 0) ;\n"));

  // The old headings are accepted without their colon too. A name that starts with a digit gets an
  // underscore, and its repetition gets _2 so that the two columns stay distinct.
  const auto old = read(kOldHeader + "Colour: red\nType \"DBF\"\nFields 2\n 1st Char(5)\n 1st Float\n");
  ASSERT_TRUE(old) << err_GetText();
  EXPECT_THAT(written(*old), testing::EndsWith("DBF charset XASCII\nFIELDS: 2\n    _1st char (5)\n    _1st_2 float\n"));
}

TEST_F(Definition, AnyColumnNameAndAnyTextSurvive) {
  // The quote inside the path must be escaped on writing and restored on reading, and the 405
  // characters must not be cut.
  const std::string longPath = std::string(400, 'x') + "\".dat";
  for (int number = 0; number < 2048; ++number) {
    const std::string name(lex_KeywordText(static_cast<Keyword>(number)));
    // Keywords are the names a parser could mistake for part of a clause. Texts that are not
    // identifiers, or that tab_MakeColumnName would alter, are skipped because they could not come
    // back unchanged.
    if (!lex_IsIdentifier(name) || tab_MakeColumnName(name) != name) continue;
    auto table = read(kHeader);
    table->columnDefs = {{name, ValueKind::Date}};
    table->clauses.file = longPath;
    table->description = "two\nlines";
    const std::string text = written(*table);
    table.reset();
    table = read(text);
    ASSERT_TRUE(table) << name << ": " << err_GetText();
    EXPECT_EQ(table->columnDefs.at(0).name, name);
    EXPECT_EQ(table->clauses.file, longPath);
    // The line break in the description is not kept; it comes back as a space.
    EXPECT_EQ(table->description, "two lines");
  }
}

TEST_F(Definition, SaysWhatIsWrong) {
  // The kind of message counts as well as the refusal. "Fields 2 a date;" promises a second column
  // that does not come and gives UnexpectedToken, while a count of 1e9 is refused with
  // TooManyColumns.
  const std::pair<std::string, Message> cases[] = {
      {"", msg::NotATableDefinition},
      {"!table\n!version\n", msg::NotATableDefinition},
      {"!table\n!version 510\n", msg::DefinitionTooNew},
      {"!table\n!version 300\n!charset Klingon\n", msg::UnknownCharset},
      {"!table\n!version 300\nselect", msg::UnknownStatement},
      {"!table\n!version 300\nopen window", msg::UnsupportedStatement},
      {kHeader + "Type 7", msg::TableTypeExpected},
      {kHeader + "Type Paper", msg::UnknownTableType},
      {kHeader + "Type ACCESS charset \"Neutral\"", msg::UnexpectedToken},
      {kHeader + "Type RASTER (0, 0) (0, 0) Units \"m\"", msg::UnexpectedToken},
      {kHeader + "Fields 2 a date;", msg::UnexpectedToken},
      {kHeader + "Fields 1 RowID date;", msg::ColumnNameReserved},
      {kHeader + "Fields 1e9", msg::TooManyColumns},
      {kOldHeader + "FORMAT: DBF\n", msg::TableHasNoColumns},
      {kOldHeader + "FORMAT: DBF charset Klingon\n", msg::UnknownCharset},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_FALSE(read(text)) << text;
    EXPECT_TRUE(failedWith(message)) << text;
  }
  // Run as an ordinary statement instead of from a definition file, the same opening words are
  // refused, whereas an empty statement succeeds.
  EXPECT_FALSE(cmd_RunStatementText("Definition Table"));
  EXPECT_TRUE(failedWith(msg::UnexpectedText));
  EXPECT_TRUE(cmd_RunStatementText(""));
}

TEST_F(Definition, AKindWithoutATypeLineLeavesTheFileAlone) {
  const auto table = read(kHeader + kOneField);
  // Taken after read, which itself writes t.tab, so that a difference can come only from the write
  // that should be refused.
  const auto before = folder.snapshot();
  table->dataFile.kind = DataFileKind::Memory;
  EXPECT_FALSE(tab_WriteDefinition(*table));
  EXPECT_EQ(folder.snapshot(), before);

  // Nor can the old form hold a table without columns.
  const auto old = read(kOldHeader + "FIELDS: 1\n    a logical\n");
  const auto oldBefore = folder.snapshot();
  old->columnDefs.clear();
  EXPECT_FALSE(tab_WriteDefinition(*old));
  EXPECT_TRUE(failedWith(msg::TableHasNoColumns));
  EXPECT_EQ(folder.snapshot(), oldBefore);

  table->dataFile.kind = DataFileKind::View;
  // The file names are split at the slash and the aliases at the comma, pairing a.tab with x and
  // b.tab with y. The Open Table lines come before Definition Table, and no Fields clause follows
  // the type.
  table->clauses.viewSources[1] = {"a.tab/b.tab", "x,y"};
  EXPECT_EQ(written(*table),
            "!table\n!version 400\nOpen Table \"a.tab\" as x Interactive\nOpen Table \"b.tab\" as y Interactive\n\n"
            "Definition Table\n  Type VIEW");
}

TEST_F(Definition, ControlPointsInOtherUnitsStillLandOnTheirPixels) {
  const auto table = read(kHeader +
                          "Type RASTER (0, 0) (0, 900), (10, 0) (500, 900), (0, 10) (0, 100)\n"
                          "CoordSys Earth Projection 10, 104, \"m\", 0 Units \"degree\" RasterStyle 1, 101, 2 30, 9 1");
  ASSERT_TRUE(table) << err_GetText();
  const RasterRegistration& raster = *table->rasterRegistration;
  ASSERT_TRUE(raster.fitted);
  // The text gives no labels, so the second point is named by its position counted from one. Its
  // 10 degrees are stored as about 1113194.9, in the unit of the coordinate system.
  EXPECT_EQ(raster.points[1].label, "Point 2");
  EXPECT_NEAR(raster.points[1].map.x, 1113194.9, 0.1);
  // RasterStyle 1 with 101 ends up as 50, style 2 keeps its 30, and style 9 leaves no trace here.
  EXPECT_THAT(raster.displayValues, testing::ElementsAre(50, 30));
  // Half of the way to the second control point must fall on half of its 500 pixels, at 250. A map
  // y of 0 belongs to pixel row 900.
  const PointD pixel = geom_ApplyAffine(csys_GetAdjustAffine(raster.coordSys)->forward, {1113194.9 / 2, 0});
  EXPECT_NEAR(pixel.x, 250, 1e-3);
  EXPECT_NEAR(pixel.y, 900, 1e-3);
}

}  // namespace
}  // namespace zeph::test
