/*
 * Gives the host the extension of a file type, changes the extension of a path in the host's own
 * buffer and frees find records.
 */
#include "zeph/files.h"

#include <algorithm>
#include <cstring>

#include "api/guard.h"
#include "frame/errors.h"
#include "frame/files/path.h"
#include "frame/memory.h"
#include "messages/runtime.h"

using namespace zeph;

// Ties the host's constants to the library's, as the range check and the length limit below use
// the library's.
static_assert(ZEPH_FILE_TYPE_COUNT == kFileTypeCount && ZEPH_PATH_SIZE == kMaxHostPath + 1);

const char* CVget_extension(int32_t type) {
  return guarded([&]() -> const char* {
    if (type < 0 || type >= kFileTypeCount) return nullptr;
    const std::string_view extension = path_TypeExtension(static_cast<FileType>(type));
    return extension.empty() ? nullptr : extension.data();
  });
}

void CVmake_extension(char* path, const char* extension) {
  guarded([&]() -> bool {
    if (!path || !extension) return fail(msg::InvalidArgument, path ? "extension" : "path");
    const std::string changed = path_SetExtension(path, extension);
    // The buffer's size is not passed, so the limit is the longer of the host's path length and
    // the text already there.
    if (changed.size() > std::max(kMaxHostPath, std::strlen(path))) return fail(msg::InvalidArgument, "path");
    std::memcpy(path, changed.c_str(), changed.size() + 1);
    return true;
  });
}

void CVReleaseFindInfo(ZephMemHandle* handle) {
  guarded([&] { return handle && mem_Free(*handle); });
}
