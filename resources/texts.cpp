#include "resource_library.h"

// A number or a name that two tables both use is a compile error here, and so is a message without a text.
namespace {
enum class UniqueName {
#define ZEPH_MESSAGE(number, name, text) name,
#include "messages/all.def"
#undef ZEPH_MESSAGE
};
}  // namespace

const char* cvzbru_text(int number) {
  switch (number) {
#define ZEPH_MESSAGE(number, name, text)                      \
  case number:                                                \
    static_assert(sizeof(text) > 1, #name " has no text");    \
    static_assert(sizeof(text) <= 255, #name " is too long"); \
    return text;
#include "messages/all.def"
#undef ZEPH_MESSAGE
    default: return nullptr;
  }
}
