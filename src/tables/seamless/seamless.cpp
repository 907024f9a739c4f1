/*
 * Opens the tables named in the first column of a seamless table and shares them among the views
 * that show them. Each member owns one reference on its table, taken at opening and given back by
 * the last view to let go or by seam_Close. A path is matched first against the spellings already
 * seen, and only then leads to opening a file. Views reach the shared state through a weak
 * pointer, so they need no notice when the table closes.
 */
#include "tables/seamless/seamless.h"

#include <algorithm>
#include <utility>

#include "frame/error_store.h"
#include "frame/files/path.h"
#include "frame/files/table_search.h"
#include "frame/text/strings.h"
#include "platform/scope_exit.h"
#include "tables/cursors/object_cursor.h"
#include "tables/cursors/row_cursor.h"
#include "tables/lifecycle/open.h"

namespace zeph {

// Holds one reference to its table.
struct SeamlessMember {
  TableRef table;
  std::vector<std::string> paths;  // All the spellings that it was asked for by.
  // Counts the entries for this member in the lists of the views, shown and held alike; 0 for one
  // opened without a view.
  int viewUsers = 0;
};

struct SeamlessInfo {
  TableRef index;
  std::vector<std::shared_ptr<SeamlessMember>> members;  // In the order of opening.
  // Views do not release this one; seam_Close lets it go with the others.
  std::shared_ptr<SeamlessMember> first;
  bool indexOnly = true;
};

namespace {

using MemberPtr = std::shared_ptr<SeamlessMember>;

struct SeamlessState {
  bool openingMember = false;
};

SeamlessState state;

void releaseTable(const TableRef& table) {
  if (table) tab_Release(*table, Release::Reference);
}

TableRef openMemberTable(const TableRecord& index, std::string_view path) {
  const TableDescriptor* descriptor = tab_GetMainDescriptor(index);
  if (!descriptor || path.empty()) return {};
  const DirectoryScope directory(file_GetDirectory(descriptor->definitionFile));
  const auto found = path_FindTable(path);
  if (!found) return {};
  // A seamless table that is already open is refused here, before a reference is taken on it.
  if (const TableRef open = tab_FindOpenDefinition(*found); open && open->layerKind == TableKind::Seamless) return {};

  // While this is set, seam_Open returns before it looks for members, so seamless tables that name
  // each other do not recurse.
  const ScopedValue opening(state.openingMember, true);
  const DiscardErrors quiet;
  OpenOptions options;
  options.hidden = options.reference = true;
  TableRef table = tab_OpenTable(*found, options);
  // A table that was not open before shows its kind only now. A seamless one gives back the
  // reference just taken.
  if (!table || table->layerKind != TableKind::Seamless) return table;
  releaseTable(table);
  return {};
}

MemberPtr findMember(const SeamlessInfo& info, const TableRecord* table) {
  const auto found =
      std::ranges::find(info.members, table, [](const MemberPtr& member) { return member->table.get(); });
  return found != info.members.end() ? *found : nullptr;
}

MemberPtr findOrOpenMember(SeamlessInfo& info, std::string_view path) {
  // A table can be closed whoever holds it.
  std::erase_if(info.members, [](const MemberPtr& member) { return !member->table; });
  for (const MemberPtr& member : info.members) {
    if (std::ranges::count(member->paths, path) != 0) return member;
  }

  const TableRef table = openMemberTable(*info.index, path);
  if (!table) return nullptr;
  // Another spelling can lead to a table that is already a member. Opening it took a second
  // reference, which goes back at once, so that the member keeps exactly one.
  MemberPtr member = findMember(info, table.get());
  if (member) {
    releaseTable(table);
  } else {
    member = info.members.emplace_back(std::make_shared<SeamlessMember>());
    member->table = table;
  }
  member->paths.emplace_back(path);
  return member;
}

// The caller must have moved the seamless table to the wanted row first, since the path is read
// from the column's current value.
MemberPtr memberAtCurrentRow(SeamlessInfo& info) {
  const std::vector<TableColumn>& columns = info.index->columns;
  const auto path = columns.empty() ? std::nullopt : tab_FormatColumnValue(columns.front());
  return path ? findOrOpenMember(info, str_Truncate(*path, kMaxHostPath)) : nullptr;
}

TableRecord* tableOf(const MemberPtr& member) { return member ? member->table.get() : nullptr; }

void releaseMember(SeamlessInfo& info, const MemberPtr& member) {
  // With two users the count drops to 1 and the member stays. At 0 its reference goes back, unless
  // it is the first member.
  if (--member->viewUsers > 0 || member == info.first) return;
  // Nothing is erased when the member was dropped earlier because its table had closed, and then
  // there is no reference left to return.
  if (std::erase(info.members, member) != 0) releaseTable(member->table);
}

}  // namespace

bool seam_Open(TableRecord& table) {
  // Set before the search for the first member, which gives null without it.
  table.seamlessMembers = std::make_shared<SeamlessInfo>();
  table.seamlessMembers->index = table;
  // As a member it is about to be refused, and its own members could lead back to it.
  if (state.openingMember || seam_FirstMember(table)) return true;
  seam_Close(table);
  return false;
}

void seam_Close(TableRecord& table) {
  // Detached before the members are released, so that a call coming back here finds no state. The
  // state's `index` shares the record's memory, so this also breaks the ring between the two.
  const auto info = std::exchange(table.seamlessMembers, nullptr);
  if (!info) return;
  for (const MemberPtr& member : std::exchange(info->members, {})) releaseTable(member->table);
}

TableRecord* seam_FirstMember(TableRecord& table) {
  SeamlessInfo* info = table.seamlessMembers.get();
  if (!info) return nullptr;
  if (TableRecord* first = tableOf(info->first)) return first;

  const TableLock lock(table);
  if (!lock) return nullptr;
  info->first = nullptr;
  // This moves the table's current row. Rows whose member cannot be opened are passed over: if
  // rows 1 and 2 fail, the member of row 3 becomes the first.
  for (cur_Rewind(table); !info->first && cur_NextRow(table);) info->first = memberAtCurrentRow(*info);
  return tableOf(info->first);
}

TableRecord* seam_MemberTable(TableRecord& table, std::string_view path) {
  return table.seamlessMembers ? tableOf(findOrOpenMember(*table.seamlessMembers, path)) : nullptr;
}

bool seam_HasMember(const TableRecord& table, TableId member) {
  return table.seamlessMembers && std::ranges::any_of(table.seamlessMembers->members, [&](const MemberPtr& open) {
           return open->table && open->table->id == member;
         });
}

TableDescriptor* seam_ObjectDescriptor(TableRecord& table) {
  if (!table.seamlessMembers || table.seamlessMembers->indexOnly) {
    return table.objectTable != 0 ? tab_GetMainDescriptor(table) : nullptr;
  }
  TableRecord* member = seam_FirstMember(table);
  return member ? tab_GetObjectDescriptor(*member) : nullptr;
}

bool seam_SetIndexOnly(TableRecord& table, bool indexOnly) {
  return table.seamlessMembers && std::exchange(table.seamlessMembers->indexOnly, indexOnly);
}

SeamlessView::SeamlessView(TableRecord& table) : info_(table.seamlessMembers) {}

SeamlessView::~SeamlessView() {
  clear();
  release(kept_);
}

bool SeamlessView::build(const Rect32& area) {
  const auto info = info_.lock();
  if (!info) return false;
  TableRecord& index = *info->index;
  // Makes tab_GetObjectDescriptor answer with the seamless table's own objects, whose rows name
  // the members, instead of the first member's.
  const IndexOnlyScope indexOnly(index);
  const TableLock lock(index);
  ObjectCursor cursor;
  if (!lock || !cur_BeginObjectRect(cursor, index, area)) return false;

  // In the end this holds the old members, or after a failure the new ones.
  Members members;
  const ScopeExit releaseThem([&] { release(members); });
  for (MapObject object; cur_NextObject(cursor, WithCoords::No, object);) {
    const MemberPtr member = cur_GotoRow(index, cursor.row) ? memberAtCurrentRow(*info) : nullptr;
    if (!member || std::ranges::count(members, member) != 0) continue;
    members.push_back(member);
    // Counted before the old members are released: one that stays in view goes from 1 to 2 and
    // back to 1, so its table is not closed in between.
    ++member->viewUsers;
  }
  if (cur_Failed(cursor)) return false;
  inView_.swap(members);
  return true;
}

void SeamlessView::clear() { release(inView_); }

std::vector<TableRecord*> SeamlessView::members() const {
  std::vector<TableRecord*> tables;
  if (info_.expired()) return tables;
  for (const MemberPtr& member : inView_) {
    if (member->table) tables.push_back(member->table.get());
  }
  return tables;
}

bool SeamlessView::hasTable(const TableRecord& table) const {
  const TableDescriptor* descriptor = tab_GetMainDescriptor(table);
  return std::ranges::any_of(members(), [&](const TableRecord* member) {
    return member == &table || (descriptor && tab_IsObjectDescriptor(*member, *descriptor));
  });
}

void SeamlessView::holdMember(const TableRecord& table, bool hold) {
  const auto info = info_.lock();
  const MemberPtr member = info ? findMember(*info, &table) : nullptr;
  if (!member) return;
  if (hold) {
    // Each hold adds its own entry and its own count, so two holds take two calls to give up.
    kept_.push_back(member);
    ++member->viewUsers;
  } else if (const auto kept = std::ranges::find(kept_, member); kept != kept_.end()) {
    kept_.erase(kept);
    releaseMember(*info, member);
  }
}

void SeamlessView::release(Members& members) {
  const auto info = info_.lock();
  // The list is emptied before anything is released. When the state is gone, seam_Close has
  // already returned the references, and the entries are merely dropped.
  for (const MemberPtr& member : std::exchange(members, {})) {
    if (info) releaseMember(*info, member);
  }
}

}  // namespace zeph
