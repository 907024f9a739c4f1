/* The types that every family of functions shares.
 *
 * The library is single-threaded: make every call from one thread. It sets itself up on the first call; when that
 * fails it says why on the standard error stream, and every function fails from then on.
 *
 * Unless a function says otherwise it returns 1 for success and 0 for failure, and a failure leaves a message in the
 * current error store (errors.h). Texts are zero-terminated and 8-bit, in the system character set. */
#ifndef ZEPH_TYPES_H
#define ZEPH_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZEPH_API extern "C" __attribute__((visibility("default")))
#else
#define ZEPH_API extern __attribute__((visibility("default")))
#endif

/* 1 or 0. */
typedef int16_t ZephBool;

/* A block of the library's memory manager (memory.h). The handle is the address of the block. */
typedef void* ZephMemHandle;

/* A map, and a layer of a map. */
typedef struct ZephMapOpaque* ZephMap;
typedef struct ZephLayerOpaque* ZephLayer;

/* Points and rectangles: 16-bit on a device, 32-bit as tables store them, double for everything computed.
 * A normalised rectangle has x1 <= x2 and y1 <= y2. */
typedef struct ZephPoint16 {
  int16_t x, y;
} ZephPoint16;

typedef struct ZephPoint32 {
  int32_t x, y;
} ZephPoint32;

typedef struct ZephPointD {
  double x, y;
} ZephPointD;

typedef struct ZephRect16 {
  int16_t x1, y1, x2, y2;
} ZephRect16;

typedef struct ZephRect32 {
  int32_t x1, y1, x2, y2;
} ZephRect32;

typedef struct ZephRectD {
  double x1, y1, x2, y2;
} ZephRectD;

/* Asked during long work, with a ZEPH_CANCEL_ value that says which. A result other than 0 stops the work. */
typedef ZephBool (*ZephCancelCallback)(int16_t work);
enum { ZEPH_CANCEL_DRAWING = 0, ZEPH_CANCEL_BINDING = 1 };

#endif
