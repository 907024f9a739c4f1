#pragma once

#include <string>

namespace zeph::test {

// The path of a file of the repository.
std::string sourcePath(const std::string& relative);

}  // namespace zeph::test
