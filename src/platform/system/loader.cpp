/*
 * Opens shared libraries and finds files installed with the engine. load() tries the system's
 * search first, then for a bare name the path beside the engine, and looks at the file itself to
 * explain a failure. Both lookups start from the engine's folder, which is worked out once from
 * the address of a function in this module.
 */
#include "platform/system/loader.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/system/log.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// The folder below the engine's where an installation puts the files that lie beside it.
constexpr std::string_view kInstalledFolder = "zeph";

fs::path findEngineFolder() {
  Dl_info info{};
  link_map* module = nullptr;
  dladdr1(reinterpret_cast<void*>(&findEngineFolder), &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP);
  // The dynamic linker gives the main program an empty name, so its path comes from /proc instead.
  const bool linkedIntoProgram = !module || *module->l_name == '\0';
  std::error_code ignored;
  return fs::canonical(linkedIntoProgram ? "/proc/self/exe" : module->l_name, ignored).parent_path();
}

// Found while loading: the host may have named the engine by a relative path, and change its folder later.
const fs::path engineFolder = findEngineFolder();

std::optional<fs::path> findIn(const fs::path& folder, const std::string& name) {
  std::error_code error;
  // An exact name wins over one that differs in case; among several of those, the first in
  // directory order is taken. A folder that cannot be read holds nothing.
  if (fs::exists(folder / name, error)) return folder / name;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (strcasecmp(entry->path().filename().c_str(), name.c_str()) == 0) return entry->path();
  }
  return std::nullopt;
}

LoadFailure diagnose(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return LoadFailure::NotFound;
  // Zero-filled, so a file shorter than the four-byte mark does not match it.
  char magic[SELFMAG] = {};
  file.read(magic, SELFMAG);
  return std::string_view(magic, SELFMAG) == ELFMAG ? LoadFailure::Other : LoadFailure::NotALibrary;
}

}  // namespace

std::variant<SharedLibrary, LoadFailure> SharedLibrary::load(const std::string& name) {
  if (name.empty()) return LoadFailure::NotFound;
  // RTLD_NOW makes unresolved functions fail the load, not a later call; RTLD_LOCAL keeps the
  // library's symbols from others loaded later.
  constexpr int kMode = RTLD_NOW | RTLD_LOCAL;
  if (void* handle = dlopen(name.c_str(), kMode)) return SharedLibrary(handle);

  std::string path = name;
  if (name.find('/') == std::string::npos) {
    path = loader_PathBesideLibrary(name);
    if (void* handle = dlopen(path.c_str(), kMode)) return SharedLibrary(handle);
  }
  if (const char* reason = dlerror()) log_Debug(reason);
  return diagnose(path);
}

void SharedLibrary::Unload::operator()(void* handle) const { dlclose(handle); }

void* SharedLibrary::address(const char* name) const { return dlsym(handle_.get(), name); }

std::string loader_PathBesideLibrary(std::string_view name) {
  const std::string wanted(name);
  for (const fs::path& folder : {engineFolder, engineFolder / kInstalledFolder}) {
    if (const auto path = findIn(folder, wanted)) return *path;
  }
  return engineFolder / wanted;
}

std::string loader_InstalledPathBesideLibrary(std::string_view name) { return engineFolder / kInstalledFolder / name; }

}  // namespace zeph
