#include "api/guard.h"

#include <exception>
#include <new>

#include "frame/error_store.h"
#include "messages/runtime.h"

namespace zeph {

void reportCurrentException() noexcept {
  try {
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
  err_SelectStore(nullptr);
  if (map) return fail(msg::InvalidHandle, "map");
  return true;
}

}  // namespace zeph
