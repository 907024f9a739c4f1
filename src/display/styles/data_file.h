// Reading the small files that styles keep beside the library.
#pragma once

#include <string>

#include "platform/byte_io.h"

namespace zeph {

// The first `limit` bytes of the file at a resolved path; none when it cannot be read. Styles do without a file that
// they cannot use, so no message is pushed.
Bytes sty_ReadDataFile(const std::string& path, std::size_t limit);

}  // namespace zeph
