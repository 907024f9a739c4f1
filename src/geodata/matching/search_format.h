// Search formats come from files, so they are interpreted here and never reach the C library. A format must have
// exactly one conversion that takes a text; with any other the result is the text as it is.
#pragma once

#include <string>
#include <string_view>

namespace zeph {

// What scanf would store for %s, %c or %[...], which may have a width and stand among literals and suppressed
// conversions of those kinds. When the text does not fit the format it is left as it is.
std::string geo_ScanKey(std::string_view format, std::string_view text);

// What printf would write for %s, which may have the flags "-" and "0", a width and a precision.
std::string geo_PrintKey(std::string_view format, std::string_view text);

}  // namespace zeph
