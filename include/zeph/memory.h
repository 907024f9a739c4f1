/* Blocks of memory that pass between the host and the library.
 *
 * A handle is the address of its block. New blocks, and the part by which a block grows, are filled with zeros. */
#ifndef ZEPH_MEMORY_H
#define ZEPH_MEMORY_H

#include "zeph/types.h"

/* Allocates `size` bytes (1 for 0), to be freed with CVMemFree. `*handle` and, when given, `*pointer` receive the
 * block, or null on failure. */
ZEPH_API ZephBool CVMemAlloc(uint32_t size, ZephMemHandle* handle, void** pointer);

/* Resizes a block, which may move it. `*handle` and, when given, `*pointer` receive its address. On failure the block
 * stays as it was. */
ZEPH_API ZephBool CVMemReAlloc(uint32_t size, ZephMemHandle* handle, void** pointer);

/* Frees a block and sets `*handle` to null. A null handle is left alone and is no failure. */
ZEPH_API ZephBool CVMemFree(ZephMemHandle* handle);

/* Stores the address of the block in `*pointer`. Blocks never move by themselves, so unlocking does nothing. */
ZEPH_API void CVMemLock(const ZephMemHandle* handle, void** pointer);
ZEPH_API void CVMemUnlock(ZephMemHandle handle);

/* A new block with the same bytes, to be freed with CVMemFree; null for a null handle or on failure. */
ZEPH_API ZephMemHandle CVMemDupHandle(const ZephMemHandle* handle);

#endif
