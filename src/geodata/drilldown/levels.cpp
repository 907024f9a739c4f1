// The levels of a drilldown table, as its metadata names them.
#include <charconv>

#include "display/map/layer.h"
#include "frame/error_store.h"
#include "frame/files/file.h"
#include "frame/files/path.h"
#include "frame/text/strings.h"
#include "geodata/drilldown/drilldown.h"
#include "platform/system/log.h"
#include "tables/definition/clauses.h"
#include "tables/metadata/key_tree.h"
#include "tables/registry/hooks.h"
#include "tables/registry/registry.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr std::string_view kComponentMaps = "\\DDMap\\ComponentMaps";
constexpr std::size_t kMaxLevelFile = 259;

// Gives a column number from 1 to kMaxFields. The text is trimmed because from_chars skips no
// spaces, and number keeps its 1 when there is no text or no number in it. So an empty text, 0 and
// -4 all give 1, and 12 gives 12 if there may be that many.
std::size_t columnNumber(const KeyTree& level, std::string_view key) {
  const std::string text = meta_GetValue(level, key).value_or("");
  const std::string_view trimmed = str_Trim(text);
  long number = 1;
  std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  return static_cast<std::size_t>(std::clamp<long>(number, 1, kMaxFields));
}

// A relative name is looked for beside the drilldown table first, then along the search path.
std::string locate(const TableRecord& table, const std::string& file) {
  const TableDescriptor* own = tab_GetMainDescriptor(table);
  if (own && own->definitionFile) {
    const std::string beside = path_ResolveRelative(file, own->definitionFile);
    // The name is returned as resolved, even when the file that exists is the one with the table
    // extension.
    if (path_FileExists(beside) || path_FileExists(path_ApplyTypeExtension(beside, FileType::Table))) return beside;
  }
  return geo_LocateTable(file);
}

// Opened directly, so that no text of the metadata ever becomes a statement.
std::unique_ptr<DrillLevel> openLevel(const TableRecord& table, const KeyTree& key) {
  auto level = std::make_unique<DrillLevel>();
  level->file = std::string(str_Truncate(meta_GetValue(key, "\\File").value_or(""), kMaxLevelFile));
  {
    // Errors from opening are dropped: a level whose table is missing is logged and left out, and
    // the others still load.
    const DiscardErrors quiet;
    if (!level->file.empty()) level->table = TableHold::open(locate(table, level->file), TableHold::Listing::Hidden);
  }
  if (!level->table) {
    log_Debug("Couldn't open table " + level->file + "\n");
    return nullptr;
  }
  level->levelId = std::string(str_Truncate(meta_GetValue(key, "\\LevelID").value_or(""), kMaxLevelId));
  level->featureIdColumn = columnNumber(key, "\\FeatureIDCol");
  level->captionColumn = columnNumber(key, "\\FeatureCaptionCol");
  return level;
}

bool loadInitialLevel(TableRecord& table) { return drill_LoadInitialLevel(table); }

}  // namespace

void drill_RegisterWithTables() {
  tab_Hooks().loadComponentMaps = drill_LoadComponentMaps;
  tab_Hooks().loadInitialLevel = loadInitialLevel;
}

bool drill_LoadComponentMaps(TableRecord& table) {
  auto drilldown = std::make_shared<DrillDown>();
  // Set before anything can fail, so the table has a DrillDown even with no levels. Its users must
  // therefore also check whether the list is empty, as drill_OpenLevelTables does.
  table.drilldown = drilldown;
  KeyTree* tree = meta_TreeOfTable(table);
  if (!tree) return false;

  // The names are gathered first, because detaching a key takes it out of the chain that this loop
  // walks.
  std::vector<std::string> names;
  for (const KeyNode* key = meta_FirstChild(*tree, kComponentMaps); key; key = key->next.get()) {
    names.push_back(key->name);
  }
  for (const std::string& name : names) {
    const std::unique_ptr<KeyNode> key = meta_DetachKey(*tree, std::string(kComponentMaps) + "\\" + name);
    if (!key) continue;
    // Levels keep the order of their keys, which decides between two of the same name, as
    // drill_FindLevel takes the first.
    if (auto level = openLevel(table, *key)) drilldown->levels.push_back(std::move(level));
  }
  return !drilldown->levels.empty();
}

DrillLevel* drill_FindLevel(TableRecord& table, std::string_view levelId) {
  if (!table.drilldown) return nullptr;
  for (const auto& level : table.drilldown->levels) {
    if (str_EqualNoCase(level->levelId, levelId)) return level.get();
  }
  return nullptr;
}

// Compares addresses without reading through the record, so it can be asked about a pointer whose
// level may be gone.
bool drill_HasLevel(TableRecord& table, const DrillLevel* record) {
  if (!table.drilldown || !record) return false;
  for (const auto& level : table.drilldown->levels) {
    if (level.get() == record) return true;
  }
  return false;
}

}  // namespace zeph
