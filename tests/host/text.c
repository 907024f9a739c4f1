/* Quoting and units, as a C host sees them. */
#include <string.h>

#include "check.h"
#include "zeph/zeph.h"

int main(void) {
  char text[16] = "a\"bcd";
  char tiny[2] = "x";

  /* Works in place: six characters and the terminator fill the 7 bytes, so c and d are dropped and
     the closing quote stays. */
  CHECK(CVQuoteString(text, text, 7));
  CHECK(strcmp(text, "\"a\"\"b\"") == 0);
  /* Two bytes cannot hold both quotes and the terminator, so the result is empty. */
  CHECK(!CVQuoteString(tiny, "a", sizeof tiny) && tiny[0] == '\0');
  CHECK(!CVQuoteString(text, NULL, sizeof text));

  CHECK(CVIsDistanceUnit(ZEPH_UNIT_DEGREE) && CVIsDistanceUnit(ZEPH_UNIT_ROD));
  CHECK(!CVIsDistanceUnit(ZEPH_UNIT_ACRE) && !CVIsDistanceUnit(-1));
  return 0;
}
