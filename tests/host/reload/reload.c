/* Loads the library, uses it and unloads it a hundred times: it goes each time, and what it took from the heap goes
   with it. The argument is the library's path. Run it with the C library's per-thread cache of blocks turned off
   (GLIBC_TUNABLES=glibc.malloc.tcache_count=0), which counts the blocks it holds as in use. */
#include <dlfcn.h>
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <zeph/zeph.h>

#include "../check.h"

enum { kWarmUp = 5, kCycles = 100 };

typedef ZephMap (*CreateMap)(uint16_t width, uint16_t height);
typedef void (*DestroyMap)(ZephMap map);
typedef int16_t (*LineStyleCount)(void);

static void cycle(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  CreateMap create;
  DestroyMap destroy;
  LineStyleCount lineStyles;
  ZephMap map;

  CHECK(library != NULL);
  *(void**)&create = dlsym(library, "CVCreateMap");
  *(void**)&destroy = dlsym(library, "CVDestroyMap");
  *(void**)&lineStyles = dlsym(library, "CVGetLineStyleCount");
  CHECK(create && destroy && lineStyles);
  map = create(100, 100);
  CHECK(map != NULL && lineStyles() > ZEPH_PEN_FIRST_LINE_STYLE);
  destroy(map);
  CHECK(dlclose(library) == 0);
  CHECK(dlopen(path, RTLD_NOW | RTLD_NOLOAD) == NULL);
}

int main(int argc, char** argv) {
  size_t before;
  size_t after;
  int i;

  CHECK(argc == 2);
  for (i = 0; i < kWarmUp; ++i) cycle(argv[1]);
  before = mallinfo2().uordblks;
  for (i = 0; i < kCycles; ++i) cycle(argv[1]);
  after = mallinfo2().uordblks;
  printf("%d cycles: %zu bytes in use before, %zu after\n", kCycles, before, after);
  CHECK(after == before);
  return 0;
}
