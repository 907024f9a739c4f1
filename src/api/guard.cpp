/*
 * Turns exceptions into stored errors and selects the error store and resolution that an export
 * works with.
 */
#include "api/guard.h"

#include <exception>
#include <new>

#include "api/map_guard.h"
#include "frame/error_store.h"
#include "messages/runtime.h"

namespace zeph {

void reportCurrentException() noexcept {
  try {
    // Rethrows the exception in flight to sort it by type, so this may be called only from inside
    // a catch block.
    throw;
  } catch (const std::bad_alloc&) {
    err_Push(Severity::Error, msg::OutOfMemory);
  } catch (const std::exception& exception) {
    err_Push(Severity::Error, msg::InternalError, exception.what());
  } catch (...) {
    err_Push(Severity::Error, msg::InternalError, "an unknown exception");
  }
}

bool selectErrorStore(ZephMap map) {
  // The default store comes first, so that the error for a bad handle lands there and not in a
  // store left from an earlier call.
  err_SelectStore(nullptr);
  if (!map) return true;
  MapInstance* instance = map_Require(map);
  if (instance) err_SelectStore(&instance->errors);
  return instance != nullptr;
}

MapInstance* enterMap(ZephMap handle, MapSetup setup) {
  MapInstance* map = map_Find(handle);
  if (has(setup, MapSetup::Store)) err_SelectStore(map ? &map->errors : nullptr);
  if (!map) return fail(msg::InvalidHandle, "map");
  if (has(setup, MapSetup::Resolution)) api_MakeResolutionCurrent(*map);
  return map;
}

}  // namespace zeph
