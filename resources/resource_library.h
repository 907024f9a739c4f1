// The entry points of the resource library. A translation is another library with the same ones.
#pragma once

#define ZEPH_RESOURCE_ENTRY extern "C" __attribute__((visibility("default")))

// The text of a message number, valid while the library is loaded; null for a number without one.
ZEPH_RESOURCE_ENTRY const char* cvzbru_text(int number);

// The brush bitmap with an id from 1 to 61: eight rows of one byte, the top row first and the high bit leftmost, a set
// bit for the fore colour. Null for any other id.
ZEPH_RESOURCE_ENTRY const unsigned char* cvzbru_pattern(int id);
