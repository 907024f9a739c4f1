/*
 * Keeps the tables that tie handles to shared bitmaps and contexts. Adding draws a number from one
 * counter for both tables, finding returns shared ownership or null, and freeing removes the
 * entry.
 */
#include "platform/device/handles.h"

#include <cstdint>
#include <map>
#include <utility>

#include "platform/device/bitmap.h"
#include "platform/device/context.h"

namespace zeph {
namespace {

struct DeviceHandles {
  // Odd and far from 0, so that no handle equals the address of an object or a small number.
  std::uintptr_t last = 0x5A000001;
  std::map<ZephBitmap, std::shared_ptr<Bitmap>> bitmaps;
  std::map<ZephContext, std::shared_ptr<DeviceContext>> contexts;
};

DeviceHandles handles;

template <class Handle, class Object>
Handle add(std::map<Handle, Object>& table, Object object) {
  // Steps of 2 keep the number odd: the first handle is 0x5A000003. It is only a key and must not
  // be dereferenced.
  handles.last += 2;
  const auto handle = reinterpret_cast<Handle>(handles.last);
  table.emplace(handle, std::move(object));
  return handle;
}

template <class Handle, class Object>
Object find(const std::map<Handle, Object>& table, Handle handle) {
  const auto found = table.find(handle);
  return found == table.end() ? nullptr : found->second;
}

}  // namespace

ZephBitmap dev_AddBitmap(Bitmap bitmap) { return add(handles.bitmaps, std::make_shared<Bitmap>(std::move(bitmap))); }

ZephContext dev_AddContext(std::shared_ptr<DeviceContext> context) { return add(handles.contexts, std::move(context)); }

std::shared_ptr<Bitmap> dev_FindBitmap(ZephBitmap handle) { return find(handles.bitmaps, handle); }

std::shared_ptr<DeviceContext> dev_FindContext(ZephContext handle) { return find(handles.contexts, handle); }

bool dev_FreeBitmap(ZephBitmap handle) {
  // Emptied before the entry goes, because a context may still share this object and would
  // otherwise go on drawing into its pixels.
  if (const auto bitmap = dev_FindBitmap(handle)) *bitmap = Bitmap();
  return handles.bitmaps.erase(handle) > 0;
}

bool dev_FreeContext(ZephContext handle) { return handles.contexts.erase(handle) > 0; }

}  // namespace zeph
