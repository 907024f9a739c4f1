// Connect strings come from table files, and ODBC lets one name a library to load or a file to write. So a string is
// taken apart, checked, and put together again in a form that every parser reads alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeph::odbc {

struct ConnectRequest {
  std::string text;                    // For the driver manager.
  std::vector<std::string> passwords;  // To keep out of error texts.
  bool scrollable = true;              // False with SCROLL=NO.
};

// Throws an Error, which quotes no value, for a string that is malformed or not safe.
ConnectRequest checkConnectString(std::string_view text, const std::vector<std::string>& registeredDrivers);

}  // namespace zeph::odbc
