/* Help with the texts of statements and expressions. */
#ifndef ZEPH_TEXT_H
#define ZEPH_TEXT_H

#include "zeph/types.h"

/* Writes `source` between double quotes, with each double quote inside it doubled, into the `size` bytes at
 * `destination`, which may be `source` itself. A text that is too long loses its end, never its closing quote.
 * Fails, without recording an error, for a null text or a size below 3. */
ZEPH_API ZephBool CVQuoteString(char* destination, const char* source, int32_t size);

#endif
