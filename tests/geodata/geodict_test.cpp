/*
 * Checks the binary geodictionary format and the calls on geodictionaries and geotables against
 * bytes built by hand. The helpers assemble a file from a header and nested chunks; the fixture
 * writes it to a temporary folder, loads it into one geodictionary and lists the table paths that
 * result. Loading adds to what is already held, so tests build on earlier entries or remove them
 * between rounds. A geotable that the geodictionary has taken is released by it, while those
 * handed out by a lookup or a walk belong to the caller.
 */
#include <filesystem>
#include <optional>

#include "frame/errors.h"
#include "frame/files/table_search.h"
#include "messages/features.h"
#include "messages/geodata.h"
#include "places.h"
#include "support/file_faults.h"

namespace zeph::test {
namespace {

using namespace std::string_literals;

const std::string kHeader = "TCDGTCDG\x64\0\0\0"s;
// A text is led by a byte that counts its letters and the closing null: the ten letters of
// states.tab give 0x0b, or 11. Two-byte numbers have the low byte first. A key takes five bytes,
// with its index number first and its width, a single byte, in the middle.
const std::string kInfo = "\x0bstates.tab\0"s + "\x03US\0"s + "\1\0"s +  // path, description, regions
                          "\2\0"s + "\1\0\x14\1\0"s + "\3\0\4\3\0"s +    // two keys
                          "\1\0"s + "\2\0\x0a\1\0"s +                    // one refined key
                          "\0\0"s + "\x06r.tab\0"s + "\x04%5s\0"s;
const std::string kNames = "\2\0"s + "\x06WORLD\0"s + "\x04USA\0"s;

// The length takes four bytes, low byte first, and only that one is filled in. It leaves out the 8
// bytes of tag and length, so a default geotable has 51 + 14 bytes in two inner chunks and an
// outer length of 81.
std::string chunk(const char* tag, const std::string& body) {
  return tag + std::string(1, static_cast<char>(body.size())) + "\0\0\0"s + body;
}

std::string geotableChunk(const std::string& info = kInfo) {
  return chunk("LBTG", chunk("ITGG", info) + chunk("TESG", kNames));
}

class Geodict : public Places {
 protected:
  ~Geodict() override { CVgeodict_Free(dict); }

  bool load(const std::string& bytes) { return CVgeodict_Load(dict, folder.write("geo.dct", bytes).c_str()); }

  static ZephGeoTable newGeoTable(const std::string& path) {
    ZephGeoTable geotable = CVgeotable_New();
    changeInfo(geotable, [&](ZephGeoTableInfo& info) { str_CopyN(info.tablePath, path); });
    return geotable;
  }

  static ZephGeoTableInfo infoOf(ZephGeoTable geotable) {
    ZephGeoTableInfo info{};
    CVgeotable_GetInfo(geotable, &info);
    return info;
  }

  std::string paths() const {
    std::string list;
    ZephGeoDictEnum walk;
    // The walk hands over geotables that the caller must free, hence an owner at each step; a null
    // one ends the loop.
    CVgeodict_FirstGeoTable(dict, &walk);
    while (const OwnedGeoTable geotable{CVgeodict_NextGeoTable(&walk)}) list += infoOf(geotable.get()).tablePath + ";"s;
    return list;
  }

  ZephGeoDict dict = CVgeodict_New();
};

TEST_F(Geodict, WritesWhatWasAssembledByHand) {
  ZephGeoTable geotable = CVgeotable_New();
  const ZephGeoTableInfo info = {.tablePath = "states.tab",
                                 .description = "US",
                                 .tableName = "not saved",
                                 .objectKind = ZEPH_GEO_REGIONS,
                                 .keys = {2, {1, 3}, {20, 4}, {1, 3}},
                                 .refinedKeys = {1, {2}, {10}, {1}},
                                 .refiningFile = "r.tab",
                                 .searchFormat = "%5s"};
  CVgeotable_SetInfo(geotable, &info);
  for (const char* name : {"WORLD", "gone", "USA"}) ASSERT_TRUE(CVgeotable_AddGeosetName(geotable, name));
  ASSERT_TRUE(CVgeotable_RemoveGeosetName(geotable, "GONE"));
  ASSERT_TRUE(CVgeodict_AddGeoTable(dict, geotable, 0));
  ASSERT_TRUE(CVgeodict_Save(dict, (folder / "out").c_str()));
  EXPECT_EQ(folder.read("out"), kHeader + geotableChunk());

  // The body spells a geotable's tag, so a reader must step over this chunk by its length and not
  // hunt for tags.
  const std::string foreign = chunk("XTRA", "LBTG");
  // The second half of the tag is not checked on loading. The geodictionary still holds the
  // geotable added above, so the next save writes two with the same path: loading does not merge
  // them, and foreign chunks are not carried over.
  ASSERT_TRUE(load("TCDG????\x64\0\0\0"s + foreign + geotableChunk() + foreign));
  ASSERT_TRUE(CVgeodict_Save(dict, (folder / "out").c_str()));
  EXPECT_EQ(folder.read("out"), kHeader + geotableChunk() + geotableChunk());
}

TEST_F(Geodict, DamageKeepsTheEarlierEntries) {
  CVgeodict_AddGeoTable(dict, newGeoTable("mine.tab"), 0);
  const std::string first = kHeader + geotableChunk();
  const std::string whole = first + geotableChunk();
  // The header has 12 bytes and a geotable's chunk 89, so first ends at 101 and whole at 190.
  // Sizes 12 to 19 load nothing and 101 to 108 one geotable. At others, such as 150, the load
  // fails and even the complete first geotable is left out.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // A file may end anywhere in the header of a geotable's chunk.
    const bool none = size >= kHeader.size() && size < kHeader.size() + 8;
    const bool one = size >= first.size() && size < first.size() + 8;
    ASSERT_EQ(load(whole.substr(0, size)), none || one) << size;
    ASSERT_EQ(paths(), one ? "mine.tab;states.tab;" : "mine.tab;") << size;
    // Entries are matched by path, ignoring letter case, and not by handle, so a throwaway
    // geotable will do. The next size then starts with mine.tab alone.
    CVgeodict_RemoveGeoTable(dict, OwnedGeoTable(newGeoTable("STATES.TAB")).get());
  }

  const auto with = [](const std::string& from, const std::string& to) {
    return std::string(kInfo).replace(kInfo.find(from), from.size(), to);
  };
  for (const std::string& info :
       {with("\x03US\0"s, "\x03USA"), with("\x03US\0"s, "\0"s),
        with("\1\0\2\0\x0a\1\0"s, "\x33\0"s + std::string(51 * 5, '\1')), with("\1\0\2\0\x0a\1\0"s, "\xff\xff"),
        with("\x04%5s\0"s, '\x21' + std::string(32, 's') + '\0')}) {
    err_Clear();
    EXPECT_FALSE(load(first + geotableChunk(info)));
    EXPECT_EQ(err_GetCount(), 0);
  }
  EXPECT_EQ(paths(), "mine.tab;");

  EXPECT_FALSE(load("TCDGTCDG\x65\0\0\0"s));
  EXPECT_TRUE(err_Holds(msg::WrongGeodataHeader));
  EXPECT_FALSE(CVgeodict_Load(dict, std::string(256, 'x').c_str()));
  EXPECT_TRUE(err_Holds(msg::GeodictNameTooLong));
}

TEST_F(Geodict, ALoadThatFailsNamesTheFileUnlessItsGeotablesAreDamaged) {
  const std::string path = folder / "geo.dct";
  const std::string wrongKind = "The file " + path +
                                " is not a geoset or geodictionary of the version that this "
                                "library reads. ";
  // With nullopt there is no file at all. Once the header has been accepted, a damaged geotable
  // makes the load fail without any text.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "The file geo.dct or its folder was not found, or the disk is full. "},
      {"", wrongKind},
      {"TCDGTC", wrongKind},
      {"!GEOSET\n!VERSION 100\n", wrongKind},
      {kHeader + geotableChunk().substr(0, 20), ""},
      {kHeader + chunk("LBTG", chunk("ITGG", "\0"s)), ""}};
  for (const auto& [bytes, told] : cases) {
    std::filesystem::remove(path);
    if (bytes) folder.write("geo.dct", *bytes);
    err_Clear();
    EXPECT_FALSE(CVgeodict_Load(dict, path.c_str()));
    EXPECT_EQ(err_GetText(), told);
  }
  EXPECT_EQ(CVgeodict_GetGeoTableCount(dict), 0);
}

TEST_F(Geodict, AnEmptyOrNullTableNameFailsWithAMessage) {
  char alias[ZEPH_GEO_ALIAS_SIZE] = "kept";
  for (const char* name : {"", static_cast<const char*>(nullptr)}) {
    err_Clear();
    EXPECT_FALSE(CVgeodict_GetGeoTableIDFromName(dict, name, alias));
    EXPECT_EQ(err_GetText(), "The table name given is missing or not valid. ");
  }
  EXPECT_STREQ(alias, "kept");
  err_Clear();
  EXPECT_FALSE(CVgeodict_GetGeoTableIDFromName(nullptr, "states", alias));
  EXPECT_EQ(err_GetCount(), 0) << "a null geodictionary says nothing";
  EXPECT_EQ(CVgeodict_GetGeoTableCount(dict), 0);
}

TEST_F(Geodict, AFailedSaveLeavesTheOldFile) {
  ASSERT_TRUE(load(kHeader + geotableChunk()));
  const std::string path = folder / "geo.dct";
  // 254 letters and the closing null make 255, the most that a length byte holds. The 255 letters
  // further down would need 256, so that save fails.
  CVgeodict_AddGeoTable(dict, newGeoTable(std::string(254, 'a')), 0);
  {
    const FailingWrite fault(1);
    EXPECT_FALSE(CVgeodict_Save(dict, path.c_str()));
    EXPECT_TRUE(err_Holds(msg::GeodataNotSaved));
  }
  EXPECT_TRUE(CVgeodict_Save(dict, (folder / "longest").c_str()));
  CVgeodict_AddGeoTable(dict, newGeoTable(std::string(255, 'b')), 0);
  EXPECT_FALSE(CVgeodict_Save(dict, path.c_str()));
  EXPECT_EQ(folder.read("geo.dct"), kHeader + geotableChunk());
}

TEST_F(Geodict, HandsOutCopiesByName) {
  ASSERT_TRUE(load(kHeader + geotableChunk()));
  EXPECT_FALSE(CVgeodict_GetGeoTableIDFromNameGeodictOnly(dict, "state"));
  // Folder, letter case and a left-out extension do not hinder the match, but part of a name is
  // not enough.
  const OwnedGeoTable states(CVgeodict_GetGeoTableIDFromNameGeodictOnly(dict, "C:\\DATA\\STATES"));
  CVgeodict_RemoveGeoTable(dict, states.get());
  EXPECT_EQ(CVgeodict_GetGeoTableCount(dict), 0);

  char text[256];
  EXPECT_EQ(CVgeotable_GetTablePath(states.get(), text, 11), 11);
  EXPECT_STREQ(text, "states.tab");
  EXPECT_EQ(CVgeotable_GetTablePath(states.get(), text, 10), 10);
  EXPECT_STREQ(text, "");

  ZephGeosetNameEnum walk;
  ASSERT_TRUE(CVgeotable_FirstGeosetName(states.get(), &walk));
  EXPECT_TRUE(CVgeotable_NextGeosetName(&walk, text, sizeof text));
  EXPECT_EQ(text, folder / "WORLD");
  // A buffer that is too small still uses up a step: the text comes out empty and the walk moves
  // past USA, so the next call finds the end.
  EXPECT_TRUE(CVgeotable_NextGeosetName(&walk, text, 4));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(CVgeotable_NextGeosetName(&walk, text, sizeof text));
}

TEST_F(Geodict, OwnershipFollowsAddingAndRefining) {
  // A handle whose geotable has been freed gives 0 here, which tells live handles from dead ones.
  const auto lives = [](ZephGeoTable geotable) { return CVgeotable_GetTablePath(geotable, nullptr, 99) != 0; };
  ZephGeoTable first = newGeoTable("a.tab");
  ZephGeoTable second = newGeoTable("A.TAB");
  ZephGeoTable refine = newGeoTable("r.tab");
  changeInfo(first, [&](ZephGeoTableInfo& info) { info.refine = refine; });
  // This would close a ring of refining geotables, so the link is dropped and refine stays null.
  changeInfo(refine, [&](ZephGeoTableInfo& info) { info.refine = first; });
  EXPECT_EQ(infoOf(refine).refine, nullptr);
  const OwnedGeoTable copy(CVgeotable_Copy(first));

  EXPECT_TRUE(CVgeodict_AddGeoTable(dict, first, 0));
  // With flag 0 an equal path succeeds without changing the entry, and second stays outside the
  // geodictionary.
  EXPECT_TRUE(CVgeodict_AddGeoTable(dict, second, 0));
  EXPECT_EQ(paths(), "a.tab;");
  CVgeotable_Free(first);
  EXPECT_TRUE(lives(first) && lives(second) && lives(refine));

  // Flag 1 replaces the entry. The old geotable is freed along with its refine, while the earlier
  // copy has a refine of its own and outlives both.
  EXPECT_TRUE(CVgeodict_AddGeoTable(dict, second, 1));
  EXPECT_EQ(paths(), "A.TAB;");
  EXPECT_FALSE(lives(first) || lives(refine));
  EXPECT_STREQ(infoOf(infoOf(copy.get()).refine).tablePath, "r.tab");
}

TEST_F(Geodict, DescribesATableThatItDoesNotKnow) {
  const std::string path = writeRegions();
  folder.write("regions.TAB", readFile(path) + "begin_metadata\n\"\\FIELDS\\COL1\\REFININGFILE\" = \"world.tab\"\n" +
                                  "\"\\FIELDS\\COL2\\SEARCHFORMAT\" = \"%2s\"\nend_metadata\n");
  path_SetSearchPath(folder.path());
  char alias[ZEPH_GEO_ALIAS_SIZE] = "";
  // The name is not in the geodictionary, so the table itself is found, described and added. It
  // stays open under the alias until the test closes it.
  const ZephGeoTableInfo info =
      infoOf(OwnedGeoTable(CVgeodict_GetGeoTableIDFromName(dict, "regions.tab", alias)).get());
  EXPECT_STREQ(alias, "regions");
  EXPECT_EQ(paths(), "regions.tab;");
  EXPECT_STREQ(info.description, "regions");
  EXPECT_EQ(info.objectKind, ZEPH_GEO_REGIONS);
  EXPECT_EQ(std::tuple(info.keys.count, info.keys.indexNumber[0], info.keys.width[0]), std::tuple(1, 2, 2));
  EXPECT_EQ(std::tuple(info.refinedKeys.count, info.refinedKeys.indexNumber[0]), std::tuple(1, 1));
  EXPECT_STREQ(info.refiningFile, "world.tab");
  EXPECT_STREQ(info.searchFormat, "%2s");
  EXPECT_TRUE(api_CloseTable(alias));

  writeTable(folder / "plain", {{"name", ValueKind::Text, 5}}, {}, std::nullopt);
  EXPECT_FALSE(CVgeodict_GetGeoTableIDFromName(dict, "plain", alias));
  EXPECT_TRUE(err_Holds(msg::TableNotUsable));
  EXPECT_TRUE(tab_OpenTables().empty());
}

}  // namespace
}  // namespace zeph::test
