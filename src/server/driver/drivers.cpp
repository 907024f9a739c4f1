/*
 * Keeps the loaded drivers in one list for the whole process. Loading finds the file, resolves its
 * entry points and calls SrvInit, and a driver joins the list only once SrvInit has succeeded.
 * Lookup by name walks that list, and unloading empties it after the connections are gone.
 */
#include "server/driver/drivers.h"

#include <memory>
#include <vector>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/message.h"
#include "frame/text/strings.h"
#include "messages/server.h"
#include "platform/system/loader.h"
#include "server/driver/connection.h"

namespace zeph {
namespace {

// Must keep its address once it is set up: `record` points to `entries` and `library` of the same
// object, and the record of the driver before it points to `record`. This is why the list holds
// pointers.
struct SrvDriver {
  ZephSrvDriver record{};
  SrvEntryTable entries{};
  std::optional<SharedLibrary> library;
};

std::vector<std::unique_ptr<SrvDriver>> drivers;

// All or nothing: the macro returns from this function at the first name that the library does not
// export.
std::optional<SrvEntryTable> resolveEntries(const SharedLibrary& library) {
  SrvEntryTable entries{};
#define RESOLVE(result, name, arguments)                 \
  entries.name = library.entry<result arguments>(#name); \
  if (!entries.name) return std::nullopt;
  ZEPH_SRV_ENTRIES(RESOLVE)
#undef RESOLVE
  return entries;
}

}  // namespace

bool srv_LoadDrivers() {
  if (!drivers.empty()) return true;
  const std::string_view name = res_GetString(msg::ServerDriverFile);
  const auto path = path_FindBesideLibrary(name);
  if (!path) return fail(msg::ServerDriverNotLoaded, loader_InstalledPathBesideLibrary(name));
  return srv_LoadDriverLibrary(*path);
}

bool srv_LoadDriverLibrary(const std::string& path) {
  auto loaded = SharedLibrary::load(path);
  auto* library = std::get_if<SharedLibrary>(&loaded);
  if (!library) return fail(msg::ServerDriverNotLoaded, path);
  const auto entries = resolveEntries(*library);
  if (!entries) return fail(msg::ServerDriverIncomplete, path);
  return srv_AddDriver(*entries, std::move(*library));
}

bool srv_AddDriver(const SrvEntryTable& entries, std::optional<SharedLibrary> library) {
  auto driver = std::make_unique<SrvDriver>(SrvDriver{.entries = entries, .library = std::move(library)});
  driver->record.entries = &driver->entries;
  driver->record.module = driver->library ? &*driver->library : nullptr;
  // The record's pointers are set before this call, so that the driver can use them during its
  // initialisation.
  if (!entries.SrvInit(&driver->record)) {
    srv_PushError(driver->record.error);
    return false;
  }
  // Linked only now, so that a driver whose SrvInit failed is never reachable from another's
  // record.
  if (!drivers.empty()) drivers.back()->record.next = &driver->record;
  drivers.push_back(std::move(driver));
  return true;
}

const SrvEntryTable* srv_FindDriverEntries(std::string_view name) {
  for (const auto& driver : drivers) {
    if (str_EqualNoCase(str_FieldText(driver->record.name), name)) return &driver->entries;
  }
  return nullptr;
}

void srv_UnloadDrivers() {
  srv_FreeRegistry();
  // The drivers are told to unload while their entry points can still be called; clearing the list
  // then destroys the library objects.
  for (const auto& driver : drivers) driver->entries.SrvUnloadDriver();
  drivers.clear();
}

// A number that has no text of ours, as a driver may give, shows just the driver's two texts.
void srv_PushError(const ZephSrvError& error) {
  const Message number{error.number};
  const Message message = res_HasString(number) ? number : msg::ServerFailed;
  err_Push(Severity::Error, message, str_FieldText(error.first), str_FieldText(error.second));
}

}  // namespace zeph
