/* Metadata: trees of named keys with text values, as tables carry them.
 *
 * A key path begins with a backslash, names one key per level in any case, and is at most 239 bytes long:
 * "\\Survey\\Year" in C. A lone backslash names the root. None of these functions changes the current error store. */
#ifndef ZEPH_METADATA_H
#define ZEPH_METADATA_H

#include "zeph/tables.h"
#include "zeph/types.h"

typedef struct ZephKeyOpaque* ZephKeyTree;

/* The key that CVMetadataNextKey reports next. It is valid until that key is deleted. */
typedef const struct ZephKeyOpaque* ZephKeyEnumerator;

/* What the functions that give the length of a value return when there is no key. */
enum { ZEPH_NO_KEY = -1 };

/* An empty tree, to be freed with CVMetadataFree. */
ZEPH_API ZephKeyTree CVMetadataNew(void);

/* Frees a tree from CVMetadataNew or CVMetadataDetachKey. Any other is left alone. */
ZEPH_API void CVMetadataFree(ZephKeyTree tree);

/* The tree of an open table, which stays the table's and goes when it closes. Changes reach the definition file with
 * CVSaveTableMetadata. Null for a table that has no definition of its own. */
ZEPH_API ZephKeyTree CVGetTableMetadata(ZephTable table);

/* Whether the tree is null or has no keys. */
ZEPH_API ZephBool CVMetadataIsEmpty(ZephKeyTree tree);

/* Makes the key, and those above it, and gives it the first 239 bytes of `value`. An empty value leaves the key without
 * one; a null value leaves the one it has. */
ZEPH_API ZephBool CVMetadataSetValue(ZephKeyTree tree, const char* path, const char* value);

/* Copies a key's value into `buffer` of `size` bytes. A value that is stored in several lines is joined without
 * anything between them. Returns the stored length, which is never less than that of the text; ZEPH_NO_KEY when there
 * is no such key; otherwise 0 for a null buffer, and for a null tree or a path that is not valid. */
ZEPH_API int32_t CVMetadataGetValue(ZephKeyTree tree, const char* path, char* buffer, int32_t size);

/* Deletes a key with all below it. A key that is not there is no failure. */
ZEPH_API ZephBool CVMetadataDeleteKey(ZephKeyTree tree, const char* path);

/* Takes a key with all below it out of the tree, as a tree to be freed with CVMetadataFree. Null when it is not there.
 */
ZEPH_API ZephKeyTree CVMetadataDetachKey(ZephKeyTree tree, const char* path);

/* Starts an enumeration of the keys directly below `path`, in the order they were made. 0 when there are none. */
ZEPH_API ZephBool CVMetadataFirstKey(ZephKeyTree tree, const char* path, ZephKeyEnumerator* enumerator);

/* Copies the name and the value of the next key into the buffers that are not null. Returns as CVMetadataGetValue does,
 * with ZEPH_NO_KEY after the last key. */
ZEPH_API int32_t CVMetadataNextKey(ZephKeyEnumerator* enumerator, char* name, int32_t nameSize, char* value,
                                   int32_t valueSize);

/* Reads the next block from "begin_metadata" to "end_metadata" into the tree, or writes the tree as one. `file` is the
 * number of a file that the library has open. `prefix`, which may be null, stands before each line with a key. A block
 * that cannot be read, with a stray token or a key that ends in a backslash, fails with messages in the current store
 * that say what stands there and at which line of the file. */
ZEPH_API ZephBool CVMetadataRead(ZephKeyTree tree, int32_t file, const char* prefix);
ZEPH_API void CVMetadataWrite(ZephKeyTree tree, int32_t file, const char* prefix);

#endif
