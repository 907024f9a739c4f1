// The open tables.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "tables/registry/table_record.h"

namespace zeph {

// The name of no table, and how a table without a name is shown.
inline constexpr std::string_view kSelectionName = "Selection";

struct OpenOptions {
  std::string alias;  // By default the name comes from the file.
  bool hidden = false;
  bool interactive = false;
  bool readOnly = false;
  bool reference = false;  // Held by a part of the engine, which releases it with Release::Reference.
  std::string password;
  bool noSave = false;
  bool noIndex = false;
};

// ---- Finding. These push no message.

// Ignores case.
TableRef tab_FindByName(std::string_view name);
TableRef tab_FindById(TableId record);
TableDescriptor* tab_FindDescriptor(TableId descriptor);

// For a pointer that a host hands back: null unless it is that of an open table.
TableRef tab_FindByAddress(const void* record);

// In the order of opening, without the cosmetic, layout and thematic ones. Valid until a table opens or closes.
std::span<const std::shared_ptr<TableRecord>> tab_OpenTables();

// tab_FindByName, failing with TableNotOpen.
TableRef tab_RequireOpen(std::string_view name);

// ---- Names

bool tab_IsReservedName(std::string_view name);

// Whether a new table can have the name. Fails with TableNameReserved or TableNameInUse.
[[nodiscard]] bool tab_CheckNewName(std::string_view name);

// The base followed by the first number above `counter` that gives a free name. That number becomes the counter.
std::string tab_MakeUniqueName(std::string_view base, std::uint32_t& counter);

// The same with a counter that each word keeps for the life of the library.
std::string tab_MakeGeneratedName(std::string_view word);

// The name itself when it is free, else its start followed by "_2", "_3" ...
std::string tab_MakeFreeName(std::string_view name);

inline std::string_view tab_DisplayName(const TableRecord& table) {
  return table.name.empty() ? kSelectionName : std::string_view(table.name);
}

// ---- Building

// Builds and registers the record of a descriptor whose storage is open, under the descriptor's name.
TableRef tab_CreateTable(TableKind kind, std::shared_ptr<TableDescriptor> descriptor, const OpenOptions& options = {});

// Closes the rows and objects of a drilldown table and makes them anew, empty: the rows in memory, numbered again from
// 1, and the objects in memory beside them, in longitude and latitude. The levels of access that locks hold on the rows
// are taken again on the new ones. False, with the engine's messages, when they could not be made.
[[nodiscard]] bool tab_RenewDrilldownFiles(TableDescriptor& descriptor);

// A cosmetic, layout or thematic table in a map's display system. It has objects in memory, and no rows or columns.
TableRef tab_CreateTableOfKind(TableKind kind, const CoordSys& displaySystem);

// When the name is taken, either the new table is renamed or the old one closed (see tab_KeepsNameOnClash).
void tab_Register(const std::shared_ptr<TableRecord>& table);

// Tells the tables built on the descriptor that it has gained or lost its map store.
void tab_UpdateObjectTable(const TableDescriptor& descriptor);

// ---- Closing

// Closes the table whoever holds it, with all tables that are built on it and the hidden ones that only it needed.
// False when pending changes could not be written; it is closed all the same.
bool tab_Close(TableRecord& table);

enum class Release : std::uint8_t { User, Reference };

// Lets go of the table, and closes it if nobody else holds it.
bool tab_Release(TableRecord& table, Release holder);

// The same by name. "Selection" and the empty name succeed; cosmetic, layout and thematic tables count as not open.
bool tab_CloseByName(std::string_view name, Release holder = Release::User);

// Closes the tables that were made after a record or a descriptor.
void tab_CloseNewerThan(TableId id);

void tab_CloseAll();

}  // namespace zeph
