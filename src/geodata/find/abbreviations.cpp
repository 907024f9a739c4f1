/*
 * Reads a file of street abbreviations into a table and applies that table to the text of a find.
 * Parsing puts each line into upper case, sorts its entries by the section they stand in, and
 * joins the four lists into the two of the table. Rewriting applies the cuts first and then the
 * pairs, on two strings kept in step: the text as typed, and an upper-case copy in which the keys
 * are sought. AbbreviationFile puts off the loading until a find asks for the table, and holds it
 * from then on.
 */
#include "geodata/find/abbreviations.h"

#include <algorithm>
#include <array>

#include "frame/error_store.h"
#include "frame/errors.h"
#include "frame/files/file.h"
#include "frame/files/path.h"
#include "frame/files/text_file.h"
#include "frame/message.h"
#include "frame/text/strings.h"
#include "messages/geodata.h"
#include "messages/styles.h"

namespace zeph {
namespace {

// Characters of a line, without its end.
constexpr std::size_t kMaxLine = 79;

// Where the names of the sections begin in the text that lists them.
enum class Section : std::size_t { WholeWordPairs = 0, Pairs = 5, WholeWordCuts = 12, Cuts = 20 };

// The four lists stay apart while parsing, because sections may come in any order and more than
// once, while the table wants entries that match anywhere before whole-word ones.
struct Entries {
  std::vector<std::string> cuts, wholeWordCuts;
  std::vector<AbbreviationTable::Pair> pairs, wholeWordPairs;
};

bool escapedAt(std::string_view line, std::size_t at) { return at > 0 && line[at - 1] == '\\'; }

// An escaped character is passed over and the search goes on behind it: in A\!B!C the '!' at 2 is
// skipped and 4 is returned.
std::size_t findUnescaped(std::string_view line, char c) {
  for (std::size_t at = line.find(c); at != std::string_view::npos; at = line.find(c, at + 1)) {
    if (!escapedAt(line, at)) return at;
  }
  return std::string_view::npos;
}

void squeezeBlanks(std::string& text) {
  // The test holds for two blanks alone, so the double letters of "HILL  ROAD" stay and the result
  // is "HILL ROAD".
  const auto end = std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; });
  text.erase(end, text.end());
}

// The entries of a line, split at quotes when it has one that is not escaped, else at blanks.
std::vector<std::string> splitEntries(std::string_view line) {
  // With quotes, the line "PARK ROAD" "PK RD" gives two entries; the blank between the inner
  // quotes is trimmed to nothing and dropped by finish.
  const char separator = findUnescaped(line, '"') != std::string_view::npos ? '"' : ' ';
  std::vector<std::string> entries;
  std::string entry;
  const auto finish = [&] {
    squeezeBlanks(entry);
    const std::string_view trimmed = str_Trim(entry);
    if (!trimmed.empty()) entries.emplace_back(trimmed);
    entry.clear();
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The character after a backslash is taken as it is, even if it is the separator. A backslash
    // at the very end of the line has nothing to escape and is dropped.
    if (line[i] == '\\' && i + 1 < line.size()) {
      entry += line[++i];
    } else if (line[i] == separator) {
      finish();
    } else if (line[i] != '\\') {
      entry += line[i];
    }
  }
  // No separator need follow the last entry, so it is finished here.
  finish();
  return entries;
}

std::string padded(std::string_view word) { return " " + std::string(word) + " "; }

// A name not among the sections keeps the current one.
std::optional<std::size_t> sectionOf(std::string_view line, std::size_t bang) {
  const std::string_view rest = line.substr(bang + 1);
  // Without a further '!' or blank both searches give npos, and the name runs to the end of the
  // line.
  const std::string_view name = rest.substr(0, std::min(rest.find('!'), rest.find(' ')));
  // An empty name would be found at 0, which is the value of WholeWordPairs, so it has to be
  // turned away first.
  if (name.empty()) return std::nullopt;
  // The position found is itself the section's value, so the enumerators of Section must agree
  // with where the names begin in this text.
  const std::size_t at = res_GetString(msg::AbbreviationSections).find(name);
  return at == std::string_view::npos ? std::nullopt : std::optional(at);
}

// A cut takes the first word, a pair the first two; further words are ignored. A pair line with
// one word gets no replacement and so acts as a cut. A section value that is none of the
// enumerators drops the entry.
void addEntry(Entries& entries, std::size_t section, const std::vector<std::string>& words) {
  if (words.empty()) return;
  const auto pair = [&](bool whole) {
    const auto form = [&](const std::string& word) { return whole ? padded(word) : word; };
    return AbbreviationTable::Pair{form(words[0]), words.size() > 1 ? std::optional(form(words[1])) : std::nullopt};
  };
  switch (static_cast<Section>(section)) {
    case Section::Cuts: entries.cuts.push_back(words[0]); break;
    case Section::WholeWordCuts: entries.wholeWordCuts.push_back(padded(words[0])); break;
    case Section::Pairs: entries.pairs.push_back(pair(false)); break;
    case Section::WholeWordPairs: entries.wholeWordPairs.push_back(pair(true)); break;
  }
}

// Finds a key in the working copy from a position, and keeps the text beside it in step.
struct Rewrite {
  // A reference to the caller's string, which must outlive the Rewrite and have the same length as
  // the copy.
  std::string& text;
  std::string copy;

  void cutAt(std::size_t at) {
    text.resize(at);
    copy.resize(at);
  }

  // Upper case stays upper case; a word written in lower case after its first letter keeps that form.
  std::string shaped(std::size_t at, std::size_t length, std::string_view replacement) const {
    const std::size_t lead = copy.substr(at, length).find_first_not_of(' ');
    // The letter after the first one of the match decides. In " Park Road " the key " ROAD "
    // matches at 5, lead is 1 and text[7] is 'o', so " RD " becomes " Rd ". For "ROAD" or a single
    // letter the replacement is returned unchanged.
    if (lead == std::string::npos || at + lead + 1 >= text.size() || !str_IsLower(text[at + lead + 1])) {
      return std::string(replacement);
    }
    std::string result = str_Lower(replacement);
    const std::size_t first = result.find_first_not_of(' ');
    if (first != std::string::npos && str_IsUpper(text[at + lead])) result[first] = str_UpperChar(result[first]);
    return result;
  }

  void replace(const AbbreviationTable::Pair& pair) {
    // The search goes on behind each replacement; otherwise ST replaced by STREET would be found
    // again within its own result without end.
    for (std::size_t at = copy.find(pair.key); at != std::string::npos; at = copy.find(pair.key, at)) {
      if (!pair.replacement) return cutAt(at);
      const std::string& replacement = *pair.replacement;
      // An occurrence that would make the text too long is left as it is, and the search goes on.
      // With 257 characters, changing " RD " to " ROAD " would give 259, so it is skipped.
      if (text.size() - pair.key.size() + replacement.size() > kMaxFindText + 2) {  // Both blanks come off again.
        at += pair.key.size();
        continue;
      }
      // The text goes first, because shaped still needs the key in the copy to find the first
      // letter.
      text.replace(at, pair.key.size(), shaped(at, pair.key.size(), replacement));
      copy.replace(at, pair.key.size(), replacement);
      at += replacement.size();
    }
  }
};

// Works character by character, so that a position in the copy is the same position in the text.
std::string upperCopy(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) c = str_UpperChar(c);
  return copy;
}

}  // namespace

AbbreviationTable find_ParseAbbreviations(std::span<const std::string> lines) {
  Entries entries;
  // Entries ahead of the first section line count as whole-word pairs.
  std::size_t section = static_cast<std::size_t>(Section::WholeWordPairs);
  for (const std::string& raw : lines) {
    // A line that starts with a blank or a tab is passed over whole, whatever follows.
    if (raw.empty() || raw[0] == ' ' || raw[0] == '\t') continue;
    std::string line = upperCopy(raw);
    std::ranges::replace(line, '\t', ' ');
    // An unescaped '!' anywhere makes this a section line; what stands before it is ignored.
    if (const std::size_t bang = findUnescaped(line, '!'); bang != std::string::npos) {
      section = sectionOf(line, bang).value_or(section);
      continue;
    }
    addEntry(entries, section, splitEntries(line));
  }

  AbbreviationTable table;
  table.cuts = std::move(entries.cuts);
  table.cuts.insert(table.cuts.end(), entries.wholeWordCuts.begin(), entries.wholeWordCuts.end());
  table.pairs = std::move(entries.pairs);
  table.pairs.insert(table.pairs.end(), entries.wholeWordPairs.begin(), entries.wholeWordPairs.end());
  return table;
}

std::optional<AbbreviationTable> find_LoadAbbreviations(const std::string& path) {
  // Declared first, so that it is still in force when the OpenFile below is destroyed.
  const DiscardErrors quiet;
  const File file = file_Register(path, FileType::Abbreviations);
  if (!file) return std::nullopt;
  const OpenFile open(file, FileMode::Read, FileUse::Stream);
  if (!open) return std::nullopt;

  // A longer line goes on as a line of its own.
  std::vector<std::string> lines;
  while (std::optional<std::string> line = file_ReadLine(file, kMaxLine)) {
    if (line->ends_with('\n')) line->pop_back();
    lines.push_back(std::move(*line));
  }
  return find_ParseAbbreviations(lines);
}

bool find_RewriteAbbreviations(const AbbreviationTable& table, std::string& text) {
  // Trimming or squeezing blanks alone also counts as a change, and then searchName looks the text
  // up once more.
  const std::string original = text;
  // The added blanks let whole-word keys match the first and the last word.
  std::string work = " " + std::string(str_Trim(text)) + " ";
  squeezeBlanks(work);
  Rewrite rewrite{.text = work, .copy = upperCopy(work)};

  // Cuts go before pairs, so a replacement cannot bring in a word that cuts. Each cut acts at its
  // first occurrence, and a later one may shorten the text further.
  for (const std::string& cut : table.cuts) {
    if (const std::size_t at = rewrite.copy.find(cut); at != std::string::npos) rewrite.cutAt(at);
  }
  for (const AbbreviationTable::Pair& pair : table.pairs) rewrite.replace(pair);

  std::string result(str_Trim(work));
  squeezeBlanks(result);
  text = std::string(str_Truncate(result, kMaxFindText));
  return text != original;
}

std::optional<const AbbreviationTable*> AbbreviationFile::table() {
  // A file that is not there yet is looked for again by the next find; one that was found is never read again.
  if (!found_) {
    const std::optional<std::string> path =
        path_FileExists(name_) ? std::optional(name_) : path_FindBesideLibrary(name_, FileType::Abbreviations);
    if (!path) return std::nullopt;
    // Set before loading, so that a failed read is remembered and gives null from then on.
    found_ = true;
    table_ = find_LoadAbbreviations(*path);
  }
  // The pointer leads into this object and is valid as long as the object lives.
  return table_ ? &*table_ : nullptr;
}

AbbreviationFile& find_SharedAbbreviations() {
  // Made at the first call, which fixes the name for the rest of the process.
  static AbbreviationFile shared(path_ApplyTypeExtension(res_GetString(msg::DataFileName), FileType::Abbreviations));
  return shared;
}

}  // namespace zeph
