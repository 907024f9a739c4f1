// Seamless tables. The first column of such a table names other tables, its members, and the object of each row
// covers that member's area. Members are opened when they are needed, hidden, and closed when no layer holds them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "csys/rect.h"
#include "language/expressions/byte_code.h"

namespace zeph {

struct SeamlessInfo;
struct SeamlessMember;
struct TableDescriptor;
struct TableRecord;

// Gives the table its seamless state and opens its first member. False, without the state, when it has none.
[[nodiscard]] bool seam_Open(TableRecord& table);
// Releases every member. Does nothing to a table that is not seamless.
void seam_Close(TableRecord& table);

// These give null for a table that is not seamless, and for a member that cannot be opened or is seamless itself.

// The member that stands for them all, for its columns and styles. It stays open as long as the table does.
TableRecord* seam_FirstMember(TableRecord& table);
// The member at a path as the first column would give it, opened if need be.
TableRecord* seam_MemberTable(TableRecord& table, std::string_view path);

// Whether the record of that id is an open member of the table.
bool seam_HasMember(const TableRecord& table, TableId member);

// What tab_GetObjectDescriptor answers for a seamless table: its own descriptor while it is set to "index only", as
// it is from the start, and otherwise that of its first member.
TableDescriptor* seam_ObjectDescriptor(TableRecord& table);
// Returns the previous setting. Does nothing to a table that is not seamless.
bool seam_SetIndexOnly(TableRecord& table, bool indexOnly);

class [[nodiscard]] IndexOnlyScope {
 public:
  explicit IndexOnlyScope(TableRecord& table, bool indexOnly = true)
      : table_(table), previous_(seam_SetIndexOnly(table, indexOnly)) {}
  IndexOnlyScope(const IndexOnlyScope&) = delete;
  IndexOnlyScope& operator=(const IndexOnlyScope&) = delete;
  ~IndexOnlyScope() { seam_SetIndexOnly(table_, previous_); }

 private:
  TableRecord& table_;
  bool previous_;
};

// The members that one layer holds open. Destroying it releases them; it may outlive the table, and is empty then.
class SeamlessView {
 public:
  // Stays empty for a table that is not seamless.
  explicit SeamlessView(TableRecord& table);
  SeamlessView(const SeamlessView&) = delete;
  SeamlessView& operator=(const SeamlessView&) = delete;
  ~SeamlessView();

  // Opens the members whose areas meet a rectangle of the seamless table's own integer coordinates, and releases those
  // that no longer do. One that cannot be opened is left out, without a message. False, with the members as they were,
  // when the seamless table cannot be read.
  bool build(const Rect32& area);
  void clear();

  // The members of the last build, each once, in drawing order.
  std::vector<TableRecord*> members() const;
  // Whether the table is one of those, or takes its objects from one.
  bool hasTable(const TableRecord& table) const;

  // Keeps an open member open wherever the view goes, or gives up one such hold. Any other table is ignored.
  void holdMember(const TableRecord& table, bool hold);

 private:
  using Members = std::vector<std::shared_ptr<SeamlessMember>>;

  void release(Members& members);

  std::weak_ptr<SeamlessInfo> info_;
  Members inView_;
  Members kept_;
};

}  // namespace zeph
