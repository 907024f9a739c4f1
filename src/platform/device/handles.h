// The handles by which a host knows bitmaps and contexts. A handle is never given out twice, so a freed one stays dead.
#pragma once

#include <memory>

#include "zeph/device.h"

namespace zeph {

class Bitmap;
class DeviceContext;

ZephBitmap dev_AddBitmap(Bitmap bitmap);
ZephContext dev_AddContext(std::shared_ptr<DeviceContext> context);

// Null for a null, freed or foreign handle. The host may free a handle in any callback: keep the handle between calls,
// and the pointer only while drawing.
std::shared_ptr<Bitmap> dev_FindBitmap(ZephBitmap handle);
std::shared_ptr<DeviceContext> dev_FindContext(ZephContext handle);

// Whoever still holds a freed bitmap finds it without pixels, since those may have been the host's.
bool dev_FreeBitmap(ZephBitmap handle);
bool dev_FreeContext(ZephContext handle);

}  // namespace zeph
