/* Errors.
 *
 * A call that fails leaves messages in the current error store, where they stay until they are cleared. Each map has
 * a store and the library has a default one, named here by a null map. Most functions that take a map make its store
 * current; the table, geodictionary and geoset functions make the default store current; the others leave the current
 * store as it is. A store holds 30 messages, each only once. */
#ifndef ZEPH_ERRORS_H
#define ZEPH_ERRORS_H

#include "zeph/types.h"

/* Makes the store of `map` current. So do the next three functions. */
ZEPH_API void CVSetErrorStore(ZephMap map);

/* Whether the store holds a message. */
ZEPH_API ZephBool CVHasErrors(ZephMap map);

/* Writes the messages, each followed by a blank, into `buffer` of `size` bytes. When they do not all fit, the text
 * ends with a notice that says so. Returns 1 when the store holds a message. The store is not changed. */
ZEPH_API ZephBool CVGetErrorText(ZephMap map, char* buffer, int16_t size);

/* Empties the store. Always returns 0. */
ZEPH_API ZephBool CVClearErrors(ZephMap map);

/* For translators: prints every error message, with sample arguments and under `caption`, on the standard error
 * stream, and clears the current store. `owner` is not used. Returns 1 when the highest error number has a text. */
ZEPH_API ZephBool CVTestErrorMessages(void* owner, const char* caption);

#endif
