// No password survives stripping, whatever stands around it, and the driver hands nothing on that loads a library.
#include "server/driver/connect_string.h"

#include "../drivers/odbc/connect_string.h"
#include "../drivers/odbc/odbc.h"
#include "frame/text/strings.h"
#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const std::string text(asText(input));
  if (text.find("canary") == kNotFound) {
    const std::string stripped = rtab_StripConnectOptions(text + ";PWD=canary;" + text);
    fuzzRequire(stripped.find("canary") == kNotFound, "a password was kept");
  }
  try {
    const std::string checked = odbc::checkConnectString(text, {"Known"}).text;
    fuzzRequire(odbc::checkConnectString(checked, {"Known"}).text == checked, "a checked string changes again");
    fuzzRequire((";" + str_Upper(checked)).find(";LOADEXT=") == kNotFound, "an extension would be loaded");
  } catch (const odbc::Error&) {
    // Refused.
  }
}

}  // namespace zeph
