#include "tables/metadata/metadata_text.h"

#include <algorithm>
#include <array>

#include "frame/errors.h"
#include "frame/files/text_file.h"
#include "frame/text/strings.h"
#include "language/tokens/token.h"
#include "messages/data_files.h"
#include "messages/language.h"

namespace zeph {
namespace {

// A key and a value that are this long together go on two lines.
constexpr std::size_t kLongPair = 249;

constexpr std::size_t kMaxLineNumberDigits = 4;

// Of the text of a token that a message quotes.
constexpr std::size_t kMaxQuotedToken = 32;

// "+1" to "+9999": as the last name of a key, the number of a further line of the key before it.
bool isLineNumber(std::string_view name) {
  if (!name.starts_with('+')) return false;
  const std::string_view digits = name.substr(1);
  return !digits.empty() && digits.size() <= kMaxLineNumberDigits && std::ranges::all_of(digits, str_IsDigit);
}

void appendValue(std::string& text, const std::string& key, std::string_view value, std::string_view prefix) {
  for (int number = 0;; ++number) {
    const std::size_t end = value.find('\n');
    const std::string_view line = value.substr(0, end);
    text.append(prefix).append(util_Quote(number == 0 ? key : key + "\\+" + std::to_string(number))).append(" =");
    text.append(key.size() + line.size() >= kLongPair ? "\n" + std::string(prefix) : " ");
    text.append(util_Quote(line)).append("\n");
    if (end == std::string_view::npos) return;
    value.remove_prefix(end + 1);
  }
}

void appendChildren(std::string& text, const KeyNode& parent, const std::string& path, std::string_view prefix) {
  for (const KeyNode* node = parent.firstChild.get(); node; node = node->next.get()) {
    // A second backslash, which paths ignore, keeps such a key from being read as a line of its parent's value.
    const bool looksLikeLine = !path.empty() && node == parent.firstChild.get() && isLineNumber(node->name);
    const std::string key = path + (looksLikeLine ? "\\\\" : "\\") + node->name;
    if (node->value.empty()) {
      text.append(util_Quote(key)).append(" = \"\"\n");
    } else {
      appendValue(text, key, node->value, prefix);
    }
    appendChildren(text, *node, path + "\\" + node->name, prefix);
  }
}

// The lines that end before `end`, read as file_ReadLine reads them. The file is then at `end`.
int linesBefore(FileHandle file, std::int64_t end) {
  int lines = 0;
  char previous = 0;
  std::array<std::uint8_t, 4096> chunk{};
  for (std::int64_t at = 0; at < end; at += static_cast<std::int64_t>(chunk.size())) {
    const auto bytes = MutableByteSpan(chunk).first(
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), end - at)));
    if (!file_ReadAt(file, at, bytes)) break;
    for (const std::uint8_t byte : bytes) {
      const char c = static_cast<char>(byte);
      if (c == '\n' || previous == '\r') ++lines;  // a line feed, or a carriage return without one
      previous = c;
    }
  }
  static_cast<void>(file_Seek(file, end, SeekFrom::Start));
  return lines + (previous == '\r' ? 1 : 0);
}

// The tokens of a file, line by line, without the prefix and the comments.
class TokenReader {
 public:
  TokenReader(FileHandle file, std::string_view prefix) : file_(file), prefix_(prefix), start_(file_Tell(file)) {}

  // The line of the file that holds the last token, counting from 1.
  int line() const { return linesBefore(file_, start_) + lines_; }

  // A token of no class at the end of the file.
  ScannedToken next() {
    for (;;) {
      rest_ = lex_SkipBlanks(rest_);
      ScannedToken scanned = lex_ScanWord(rest_);
      rest_.remove_prefix(scanned.length);
      if (scanned.token.kind != TokenClass::None && !scanned.token.is(Keyword::Apostrophe)) return scanned;
      if (!nextLine()) return {};
    }
  }

 private:
  bool nextLine() {
    rest_ = {};
    std::optional<std::string> line = file_ReadLine(file_);
    if (!line) return false;
    line_ = std::move(*line);
    ++lines_;
    rest_ = lex_SkipBlanks(line_);
    if (str_EqualNoCase(rest_.substr(0, prefix_.size()), prefix_)) rest_.remove_prefix(prefix_.size());
    return true;
  }

  FileHandle file_;
  std::string_view prefix_;
  std::string line_;
  std::string_view rest_;
  std::int64_t start_;  // where the reading began
  int lines_ = 0;       // that it has read
};

bool skipToHeader(TokenReader& reader) {
  for (Token token = reader.next().token; token.kind != TokenClass::None; token = reader.next().token) {
    if (token.is(Keyword::BeginMetadata)) return true;
  }
  return false;
}

Failure failExpecting(std::string_view expected, const Token& found) {
  const bool hasText = found.kind == TokenClass::Keyword && !found.is(Keyword::UnknownCharacter);
  return fail(msg::UnexpectedToken, hasText ? lex_KeywordText(found.keyword) : lex_ClassText(found.kind), expected);
}

std::optional<std::string> takeString(ScannedToken scanned) {
  if (scanned.token.kind != TokenClass::String) return failExpecting(lex_ClassText(TokenClass::String), scanned.token);
  if (scanned.unterminated) return fail(msg::UnterminatedString);
  return std::move(scanned.token.text);
}

bool continues(std::string_view key, std::string_view previous) {
  return !previous.empty() && key.size() > previous.size() && key.starts_with(previous) &&
         key[previous.size()] == '\\' && isLineNumber(key.substr(previous.size() + 1));
}

// The backslash that the writer may have added does not count towards the length of a path.
std::string withSingleSeparators(std::string_view key) {
  if (!key.starts_with('\\')) return std::string(key);
  std::string path;
  for (const std::string_view name : str_Split(key, "\\")) path.append("\\").append(name);
  return path;
}

}  // namespace

bool meta_Save(const KeyTree& tree, FileHandle file, std::string_view prefix) {
  std::string text = "begin_metadata\n";
  appendChildren(text, tree, "", prefix);
  return file_WriteText(file, text.append(prefix).append("end_metadata\n"));
}

// The key lines up to "end_metadata".
bool loadBlock(KeyTree& tree, TokenReader& reader) {
  std::string previous;
  for (ScannedToken first = reader.next(); !first.token.is(Keyword::EndMetadata); first = reader.next()) {
    const std::optional<std::string> key = takeString(first);
    if (!key) return false;
    // No writer ends a path so: its last name would be empty.
    if (key->starts_with('\\') && key->ends_with('\\')) {
      return fail(msg::UnexpectedToken, str_Truncate(util_Quote(*key), kMaxQuotedToken),
                  lex_ClassText(TokenClass::None));
    }
    if (const Token sign = reader.next().token; !sign.is(Keyword::Equals)) return failExpecting("=", sign);
    const std::optional<std::string> value = takeString(reader.next());
    if (!value) return false;

    // A key that no tree can hold is passed over: it is no reason to refuse a table.
    if (continues(*key, previous)) {
      meta_AppendValue(tree, withSingleSeparators(previous), *value);
    } else {
      meta_SetValue(tree, withSingleSeparators(*key), *value);
      previous = *key;
    }
  }
  return true;
}

bool meta_Load(KeyTree& tree, FileHandle file, MetadataStart start, std::string_view prefix) {
  TokenReader reader(file, prefix);
  if (start == MetadataStart::SkipToHeader && !skipToHeader(reader)) return !file_HasError(file);
  if (loadBlock(tree, reader)) return true;
  return fail(msg::MetadataErrorLine, file_GetFileName(file), std::to_string(reader.line()));
}

bool meta_LoadFile(KeyTree& tree, FileHandle file) {
  const OpenFile open(file, FileMode::Read, FileUse::Stream);
  return open && meta_Load(tree, file, MetadataStart::SkipToHeader);
}

}  // namespace zeph
