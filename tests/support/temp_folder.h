#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zeph::test {

// A new empty folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + '/' + std::string(name); }

  // Creates a file, and the folders above it. Returns its path.
  std::string write(std::string_view name, std::string_view content) const;
  std::string read(std::string_view name) const;
  bool has(std::string_view name) const;

  // The content of every file by its name, to show that an operation changed nothing.
  std::map<std::string, std::string> snapshot() const;

 private:
  std::string path_;
};

// Throws when the file cannot be read.
std::string readFile(const std::string& path);

}  // namespace zeph::test
