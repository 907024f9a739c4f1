/*
 * Gives the host memory blocks whose handle is also their address, so locking just copies the
 * handle and unlocking has nothing to undo.
 */
#include "zeph/memory.h"

#include "api/guard.h"
#include "frame/memory.h"

using namespace zeph;

ZephBool CVMemAlloc(uint32_t size, ZephMemHandle* handle, void** pointer) {
  // Without a place for the handle nothing is allocated, even if pointer is given. On failure both
  // places get null.
  const MemHandle block = guarded([&] { return handle ? mem_New(size) : nullptr; });
  if (handle) *handle = block;
  if (pointer) *pointer = block;
  return block != nullptr;
}

ZephBool CVMemReAlloc(uint32_t size, ZephMemHandle* handle, void** pointer) {
  return guarded([&] {
    if (!handle) return false;
    const bool resized = mem_Resize(*handle, size);
    // Read after mem_Resize, so the host gets the address that the handle holds now.
    if (pointer) *pointer = *handle;
    return resized;
  });
}

ZephBool CVMemFree(ZephMemHandle* handle) {
  return guarded([&] { return handle && mem_Free(*handle); });
}

void CVMemLock(const ZephMemHandle* handle, void** pointer) {
  if (pointer) *pointer = handle ? *handle : nullptr;
}

void CVMemUnlock(ZephMemHandle /*handle*/) {}

ZephMemHandle CVMemDupHandle(const ZephMemHandle* handle) {
  return guarded([&] { return handle ? mem_Dup(*handle) : nullptr; });
}
