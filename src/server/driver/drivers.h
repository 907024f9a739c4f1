// Loading and unloading server drivers. zeph/server_driver.h is the contract with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/loader.h"
#include "zeph/server_driver.h"

namespace zeph {

using SrvEntryTable = ZephSrvEntryTable;

// The driver that remote tables connect through.
inline constexpr std::string_view kTableDriverName = "QELIB";

// Loads the driver beside the library, unless one is loaded. When there is no such file it fails without a message.
// After a failure the next call tries again.
[[nodiscard]] bool srv_LoadDrivers();

[[nodiscard]] bool srv_LoadDriverLibrary(const std::string& path);

// Initialises a driver whose entry points are known, and adds it to those loaded.
[[nodiscard]] bool srv_AddDriver(const SrvEntryTable& entries, std::optional<SharedLibrary> library = std::nullopt);

// Ignores case. Null when no such driver is loaded.
const SrvEntryTable* srv_FindDriverEntries(std::string_view name);

// Closes every connection first. No remote table may be open.
void srv_UnloadDrivers();

// Pushes the error that a driver left in one of its records.
void srv_PushError(const ZephSrvError& error);

}  // namespace zeph
