#include "frame/libraries.h"

#include "frame/errors.h"
#include "messages/runtime.h"
#include "resource_library.h"

namespace zeph {
namespace {

constexpr char kResourceFile[] = "libcvzbru30.so";

struct Resources {
  std::optional<SharedLibrary> library;
  decltype(cvzbru_text)* text = nullptr;
} resources;

Message messageFor(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::NotFound: return msg::LibraryNotFound;
    case LoadFailure::NotALibrary: return msg::LibraryInvalid;
    case LoadFailure::Other: break;
  }
  return msg::LibraryNotLoaded;
}

}  // namespace

bool res_Load() {
  auto loaded = SharedLibrary::load(kResourceFile);
  if (auto* library = std::get_if<SharedLibrary>(&loaded)) {
    resources.text = library->entry<decltype(cvzbru_text)>("cvzbru_text");
    resources.library = std::move(*library);
  }
  if (!resources.text) res_ReportFailure("The library CVZBRU30.DLL could not be found!");
  return resources.text != nullptr;
}

void res_Unload() { resources = {}; }

const SharedLibrary* res_GetLibrary() { return resources.library ? &*resources.library : nullptr; }

std::string_view res_LibraryText(int number) {
  const char* text = resources.text ? resources.text(number) : nullptr;
  return text ? text : "";
}

void res_ReportFailure(std::string_view text) {
  err_MessageBox(std::string(text) + "\nThe file looked for is " + loader_PathBesideLibrary(kResourceFile));
}

std::optional<SharedLibrary> win_LoadLibrary(const std::string& path) {
  auto loaded = SharedLibrary::load(path);
  if (auto* library = std::get_if<SharedLibrary>(&loaded)) return std::move(*library);
  return fail(messageFor(std::get<LoadFailure>(loaded)), path.substr(path.find_last_of("/\\") + 1));
}

}  // namespace zeph
