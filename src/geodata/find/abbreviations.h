// The abbreviations by which the address find rewrites a text that it did not find: street words that stand for one
// another, and words from which on a text is dropped. docs/formats/abbreviation-file.md describes the file.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeph {

struct AbbreviationTable {
  struct Pair {
    std::string key;
    std::optional<std::string> replacement;  // Nothing: the key cuts the text, as a cut word does.
  };

  // Each in the order of the file, those that match anywhere first. A whole-word entry has a blank on either side.
  std::vector<std::string> cuts;
  std::vector<Pair> pairs;
};

// The longest text that a rewrite leaves.
inline constexpr std::size_t kMaxFindText = 255;

// Builds the table from the lines of the file, without their line ends. Lines that hold no entry give an empty table.
AbbreviationTable find_ParseAbbreviations(std::span<const std::string> lines);

// Reads the file; nothing, without a message, when it cannot be read. An empty file gives an empty table.
std::optional<AbbreviationTable> find_LoadAbbreviations(const std::string& path);

// Rewrites the text in place, keeping it within kMaxFindText characters, and says whether it changed.
bool find_RewriteAbbreviations(const AbbreviationTable& table, std::string& text);

// Where finds take their abbreviations from: the file of that name as given, else beside the library. Each find looks
// for it again until it is found, and then it is read once.
class AbbreviationFile {
 public:
  explicit AbbreviationFile(std::string name) : name_(std::move(name)) {}

  // Nothing while there is no such file; else its table, null when it could not be read.
  std::optional<const AbbreviationTable*> table();

 private:
  std::string name_;
  bool found_ = false;
  std::optional<AbbreviationTable> table_;
};

// The file that every find shares, named by the library's texts.
AbbreviationFile& find_SharedAbbreviations();

}  // namespace zeph
