/*
 * Keeps each test's files in a folder of its own under the system's temporary directory, and reads
 * and writes whole files as bytes. Failures to create, write or read throw, while those in the
 * final removal are ignored.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zeph::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_(fs::temp_directory_path() / "zeph-XXXXXX") {
  // Replaces the six X in place, so path_ holds the real name afterwards.
  if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports failures there, as a destructor must not throw.
  fs::remove_all(path_, ignored);
}

std::string TempFolder::write(std::string_view name, std::string_view content) const {
  const std::string path = *this / name;
  fs::create_directories(fs::path(path).parent_path());
  // The flush brings out write errors before the stream is tested.
  if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
    throw std::runtime_error("cannot write " + path);
  return path;
}

std::string TempFolder::read(std::string_view name) const { return readFile(*this / name); }

bool TempFolder::has(std::string_view name) const { return fs::exists(*this / name); }

std::map<std::string, std::string> TempFolder::snapshot() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    // Keys are relative, such as "sub/a.txt". Folders are left out, so a new empty one goes
    // unnoticed.
    if (entry.is_regular_file()) files[entry.path().lexically_relative(path_)] = readFile(entry.path());
  }
  return files;
}

std::string readFile(const std::string& path) {
  const std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace zeph::test
