// The tokenizer's input from a file: its lines, the files it includes and the names it defines.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/files/file.h"
#include "frame/message.h"
#include "language/tokens/token.h"

namespace zeph {

// Writes a message to the debugger output after those in the error store, which it clears.
void lex_ReportSlip(Message message, std::string_view argument = {});

// The views that go in and out are of the current line, and last until the next call.
class SourceFile {
 public:
  explicit SourceFile(FileHandle file) : file_(file) {}

  // The next line that is no comment, from the innermost file that has one.
  std::optional<std::string_view> nextLine();
  // The lines read so far of the file itself, comments and directives included: at the current line, its number
  // counted from where reading began.
  int lines() const { return lines_; }

  // The directives take the rest of their line. They fail only on an error that ends the input.
  [[nodiscard]] bool define(std::string_view rest);
  [[nodiscard]] bool include(std::string_view rest);

  bool isDefined(std::string_view name) const;

  // The line that results when a defined name before `rest` is replaced.
  [[nodiscard]] std::optional<std::string_view> expand(std::string_view name, std::string_view rest);

 private:
  struct IncludedFile {
    File file;
    OpenFile open;
  };

  FileHandle current() const { return includes_.empty() ? file_ : includes_.back().file.handle(); }

  FileHandle file_;
  std::vector<IncludedFile> includes_;
  std::map<std::string, std::string> defines_;  // By upper-cased name.
  std::string line_;
  int lines_ = 0;
  int expansions_ = 0;  // In the current line.
};

}  // namespace zeph
