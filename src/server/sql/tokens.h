// Taking SQL texts apart. Nothing here looks inside quotes: double, single or back.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/message.h"

namespace zeph {

inline constexpr std::string_view kSqlBlanks = " \t\n\r\f";

// Whether a delimiter between parentheses counts.
enum class Parentheses : bool { Ignored, Protect };

// Trims `rest`, and takes off it what stands before the first delimiter, along with that delimiter. Nothing when only
// blanks are left.
std::optional<std::string_view> sql_NextToken(std::string_view& rest, std::string_view delimiters,
                                              Parentheses parentheses);

// All the tokens that are not empty, trimmed.
std::vector<std::string_view> sql_Tokens(std::string_view text, std::string_view delimiters, Parentheses parentheses);

// Appends an entry to a list, behind the separator unless it is the first.
inline void sql_AppendEntry(std::string& list, std::string_view separator, std::string_view entry) {
  list.append(list.empty() ? "" : separator).append(entry);
}

// The parentheses that the text opens, less those that it closes.
int sql_OpenParentheses(std::string_view text);

// Each comment becomes a blank, except an optimiser's hint "/*+ */".
std::string sql_WithoutComments(std::string_view text);

// Without what stands between single quotes.
std::string sql_WithoutLiterals(std::string_view text);

// Ignores case.
bool sql_IsWord(std::string_view token, Message word);

// Where the first of the words stands, outside parentheses; the size of the text when none does.
std::size_t sql_FindWord(std::string_view text, std::initializer_list<std::string_view> words);

// The name of the function when the text begins with a call, else empty.
std::string_view sql_CalledFunction(std::string_view text);

// The query, restricted to the rows that also meet the condition.
std::string sql_AddCondition(std::string_view query, std::string_view condition);

// "T.NAME AS N" has the prefix T, the column NAME and the alias N. They are views into the item, quotes included.
struct SelectItem {
  std::string_view prefix;
  std::string_view column;
  std::string_view alias;
};

SelectItem sql_ParseItem(std::string_view item);

}  // namespace zeph
