/*
 * Describes open tables and their columns in the records that a host reads, and stores the host's
 * search settings for columns in the table's metadata. Reading and saving meet in the same
 * metadata keys, one group for each column, addressed by position. Saving tries the changes on a
 * copy of the metadata tree, writes the definition file from that copy, and only then repeats them
 * on the table's own tree, so a failed write leaves the table in memory as it was.
 */
#include "tables/host/table_info.h"

#include <algorithm>
#include <utility>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/data_files.h"
#include "platform/flags.h"
#include "platform/scope_exit.h"
#include "tables/definition/writer.h"
#include "tables/metadata/metadata_text.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

// These names are stored in definition files, so changing one would cut off the settings that are
// already saved under it.
constexpr const char* kSearchedKey = "ISSEARCHED";
constexpr const char* kRefiningFileKey = "REFININGFILE";
constexpr const char* kSearchFormatKey = "SEARCHFORMAT";

// Definitions in the old format can carry metadata from this version on.
constexpr int kOldFormatWithMetadata = 290;

// Columns count from 0 in the code but from 1 in the key: column 0 is searched under
// "\FIELDS\COL1\ISSEARCHED".
std::string settingPath(std::size_t column, const char* setting) {
  return str_Format("\\FIELDS\\COL%zu\\%s", column + 1, setting);
}

// A position among the visible tables, counted from 1, and not a lasting id. With A, a hidden B
// and C open in that order, C is 2. A hidden table gets 0.
std::uint16_t tableNumber(const TableRecord& table) {
  std::uint16_t number = 0;
  for (const auto& other : tab_OpenTables()) {
    if (other->hidden) continue;
    ++number;
    if (other.get() == &table) return number;
  }
  return 0;
}

// The layer kind is looked at only when the table type is None; a filtered base table counts as a
// query.
std::uint16_t typeCode(const TableRecord& table) {
  switch (table.tableType) {
    case TableType::Base: return ZEPH_TABLE_BASE;
    case TableType::Query:
    case TableType::FilteredBase: return ZEPH_TABLE_QUERY;
    case TableType::JoinView: return ZEPH_TABLE_VIEW;
    case TableType::None: break;
  }
  if (table.layerKind == TableKind::Raster) return ZEPH_TABLE_RASTER;
  return table.layerKind == TableKind::Seamless ? ZEPH_TABLE_SEAMLESS : ZEPH_TABLE_OTHER;
}

// The first class found wins, so one region among 500 points makes it a table of regions. A store
// in which none of the three is counted is "other".
std::uint16_t objectClass(const MapStore& store) {
  if (mapf_GetRegionCount(store) > 0) return ZEPH_HOLDS_REGIONS;
  if (mapf_GetLineCount(store) > 0) return ZEPH_HOLDS_LINES;
  return mapf_GetPointCount(store) > 0 ? ZEPH_HOLDS_POINTS : ZEPH_HOLDS_OTHER;
}

// Of a ColumnDef or a TableColumn.
template <class Column>
TableColumnInfo describe(const Column& column) {
  // Starts from zeros, so the index and search members stay 0 until a caller sets them.
  TableColumnInfo info{};
  str_CopyN(info.name, column.name);
  info.type = toCode(column.type);
  info.width = static_cast<std::uint16_t>(column.width);
  info.decimals = static_cast<std::uint16_t>(column.decimals);
  return info;
}

// Recurses into children and loops over siblings, so the depth of the recursion is that of the
// tree and not the number of keys. The siblings of `tree` itself are not copied.
KeyTree copyOf(const KeyTree& tree) {
  KeyTree copy;
  copy.name = tree.name;
  copy.value = tree.value;
  auto* link = &copy.firstChild;
  for (const KeyNode* child = tree.firstChild.get(); child; child = child->next.get()) {
    *link = std::make_unique<KeyNode>(copyOf(*child));
    // `link` is the slot for the next sibling, which keeps the copies in their original order.
    link = &(*link)->next;
  }
  return copy;
}

// Overrides only what is stored: the caller sets the defaults first, and a missing key leaves
// them. For a column that is not searched, the file and the format stay empty.
void readSearchSettings(const KeyTree& tree, std::size_t column, TableColumnInfo& info) {
  const auto setting = [&](const char* key) { return meta_GetValue(tree, settingPath(column, key)); };
  if (const auto searched = setting(kSearchedKey)) info.searched = str_EqualNoCase(*searched, "TRUE");
  if (!info.searched) return;

  if (const auto file = setting(kRefiningFileKey)) {
    str_CopyN(info.refiningFile, *file);
    info.unrefined = 0;
  }
  str_CopyN(info.searchFormat, setting(kSearchFormatKey).value_or(""));
}

bool writeSearchSettings(KeyTree& tree, std::size_t column, const TableColumnInfo& info) {
  const auto set = [&](const char* key, std::string_view value) {
    return meta_SetValue(tree, settingPath(column, key), value);
  };
  const std::string_view file = info.unrefined ? std::string_view() : str_FieldText(info.refiningFile);
  const std::string_view format = str_FieldText(info.searchFormat);

  // Stops at the first failure, which can leave the tree partly changed; this is why saving tries
  // a copy first.
  if (!set(kSearchedKey, "TRUE")) return false;
  if (!format.empty() && !set(kSearchFormatKey, format)) return false;
  if (!file.empty()) return meta_SetLongValue(tree, settingPath(column, kRefiningFileKey), file);
  return info.unrefined || meta_DeleteKey(tree, settingPath(column, kRefiningFileKey));
}

}  // namespace

// Writes only the members that `mask` asks for and leaves the others as they were. A table without
// a main descriptor gets an empty description and object class 0.
void api_FillTableInfo(const TableRecord& table, std::uint32_t mask, TableInfo& info) {
  const TableDescriptor* base = tab_GetMainDescriptor(table);
  if (mask & ZEPH_TABLE_INFO_NAME) str_CopyN(info.name, tab_DisplayName(table));
  if (mask & ZEPH_TABLE_INFO_NUMBER) info.number = tableNumber(table);
  if (mask & ZEPH_TABLE_INFO_TYPE) info.type = typeCode(table);
  if (mask & ZEPH_TABLE_INFO_COLUMN_COUNT) info.columnCount = static_cast<std::uint32_t>(table.columns.size());
  if (mask & ZEPH_TABLE_INFO_MAPPABLE) info.mappable = table.objectTable != 0;
  if (mask & ZEPH_TABLE_INFO_READ_ONLY) info.readOnly = toCode(table.readOnly);
  if (mask & ZEPH_TABLE_INFO_REPLACEABLE) info.replaceable = !tab_KeepsNameOnClash(table);
  if (mask & ZEPH_TABLE_INFO_ROW_COUNT) info.rowCount = static_cast<std::uint32_t>(tab_GetRowCount(table));
  if (mask & ZEPH_TABLE_INFO_SWITCH_A) info.switchA = 0;
  if (mask & ZEPH_TABLE_INFO_SWITCH_B) info.switchB = 0;
  if (mask & ZEPH_TABLE_INFO_SWITCH_C) info.switchCOff = table.tableType == TableType::Base;
  if (mask & ZEPH_TABLE_INFO_DESCRIPTION) {
    // One byte less than the buffer, to leave room for the terminating zero.
    str_CopyN(info.description, base ? str_Truncate(base->description, sizeof info.description - 1) : "");
  }
  if (mask & ZEPH_TABLE_INFO_OBJECT_CLASS) info.objectClass = base ? objectClass(base->mapStore) : 0;
}

std::vector<TableColumnInfo> api_FillStoredColumnInfo(const TableRecord& table) {
  const TableDescriptor* base = tab_GetMainDescriptor(table);
  if (!base) return {};

  KeyTree stored;
  // The settings are read from the file, not from base->metadata. If it cannot be loaded, the tree
  // is emptied and the defaults hold.
  if (base->definitionFile && !meta_LoadFile(stored, base->definitionFile)) stored = {};

  std::vector<TableColumnInfo> columns;
  for (const ColumnDef& def : base->columnDefs) {
    const std::size_t number = columns.size();
    TableColumnInfo& info = columns.emplace_back(describe(def));
    if (base->writeMode) {  // The features of a drilldown table are found by a key, refined by their level.
      info.searched = 1;
      info.unrefined = number != 0;
    } else if (def.index) {
      info.index = static_cast<std::uint16_t>(def.index->number);
      // Defaults for an indexed column, set before the stored settings are read over them: without
      // any, it is searched and unrefined.
      info.searched = info.unrefined = 1;
      readSearchSettings(stored, number, info);
    } else {
      info.index = ZEPH_NO_INDEX;
    }
  }
  return columns;
}

// Covers the columns of the table itself, which need not be the stored ones of its base table, and
// gives no index or search settings.
std::vector<TableColumnInfo> api_FillTableColumnInfo(const TableRecord& table) {
  std::vector<TableColumnInfo> columns(table.columns.size());
  std::transform(table.columns.begin(), table.columns.end(), columns.begin(), describe<TableColumn>);
  return columns;
}

// An entry in `columns` belongs to the column at the same position. Entries that are not marked as
// searched are passed over.
bool api_SaveTableMetadata(TableRecord& table, std::span<const TableColumnInfo> columns) {
  TableDescriptor* base = tab_GetMainDescriptor(table);
  if (!base || !base->definitionFile) return fail(msg::TableHasNoMetadata, tab_DisplayName(table));

  const auto addSettings = [&](KeyTree& tree) {
    for (std::size_t column = 0; column < columns.size(); ++column) {
      if (columns[column].searched && !writeSearchSettings(tree, column, columns[column])) return false;
    }
    // Without this key, any metadata would make the table read-only the next time it is opened.
    return meta_IsEmpty(tree) || meta_SetValue(tree, kIsReadOnlyKey, "FALSE");
  };

  // The file is written from a copy, since the host may hold keys of the table's own tree.
  KeyTree merged = copyOf(base->metadata);
  // Only the copy has been touched so far, so the table needs no repair here.
  if (!addSettings(merged)) return fail(msg::MetadataNotStorable);
  {
    // Puts the merged tree in the descriptor for the length of this block, because
    // tab_WriteDefinition takes the metadata from there; the table's own tree comes back at the
    // end, whether the write worked or not.
    const ScopedValue<KeyTree> written(base->metadata, std::move(merged));
    // The versions are captured before the next line can change them, and go back if the write
    // fails or throws.
    ScopeExit restoreVersions([base, versions = base->versions] { base->versions = versions; });
    // A table limited to versions before the statement form is written as 290, which is still the
    // old form but can carry metadata.
    if (tab_MaxEditVersion(table) < kFirstStatementVersion) tab_SetDefinitionVersions(*base, kOldFormatWithMetadata);
    if (!tab_WriteDefinition(*base)) return false;
    // The file now has the new versions, so the descriptor must keep them.
    restoreVersions.dismiss();
  }
  // Changes the table's own tree in place instead of moving the copy in, so that keys the host
  // holds still point into it.
  return addSettings(base->metadata);
}

}  // namespace zeph
