// Loading shared libraries, and finding the files that are installed with the engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace zeph {

enum class LoadFailure { NotFound, NotALibrary, Other };

// A loaded library; unloaded with the object.
class SharedLibrary {
 public:
  // A name without a folder is looked for by the system's search, then beside the engine.
  static std::variant<SharedLibrary, LoadFailure> load(const std::string& name);

  // Null when the library has no such entry point.
  template <class Function>
  Function* entry(const char* name) const {
    return reinterpret_cast<Function*>(address(name));
  }

 private:
  struct Unload {
    void operator()(void* handle) const;
  };

  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* address(const char* name) const;

  std::unique_ptr<void, Unload> handle_;
};

// The path of a file or folder "beside the library": in the engine's own folder when it is there, else in zeph/ below
// it when it is there. Names are compared ignoring ASCII case. One that is in neither gets the first path.
std::string loader_PathBesideLibrary(std::string_view name);

// Where an installation puts such a file: in zeph/ below the engine's folder, the last place it is looked for.
std::string loader_InstalledPathBesideLibrary(std::string_view name);

}  // namespace zeph
