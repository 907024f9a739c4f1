/*
 * Joins the SOURCE_FOLDER macro, a string literal, to a relative path.
 */
#include "support/source_folder.h"

namespace zeph::test {

std::string sourcePath(const std::string& relative) { return SOURCE_FOLDER "/" + relative; }

}  // namespace zeph::test
