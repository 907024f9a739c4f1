/* The files here assert the sizes and offsets of exported records. They are compiled for 32 and 64 bits, never run. */
#include <zeph/zeph.h>

/* For records without a pointer, which are the same on every target. */
#define SIZE(type, bytes) _Static_assert(sizeof(type) == (bytes), "size of " #type)
#define OFFSET(type, field, bytes) _Static_assert(offsetof(type, field) == (bytes), "offset of " #type "." #field)

/* For the others, which are fixed on 32-bit targets only. */
#define SIZE_32(type, bytes) _Static_assert(sizeof(void*) != 4 || sizeof(type) == (bytes), "size of " #type)
#define OFFSET_32(type, field, bytes) \
  _Static_assert(sizeof(void*) != 4 || offsetof(type, field) == (bytes), "offset of " #type "." #field)
