/*
 * Scans SQL text without a full parser: it cuts tokens, finds keywords, strips comments and takes
 * items apart. The scans share one way of stepping through a text, which passes over a quotation
 * as a whole, so that delimiters, keywords and parentheses inside it have no effect. Callers
 * choose whether parentheses protect their contents in the same way. Most results are views into
 * the text given, which must outlive them.
 */
#include "server/sql/tokens.h"

#include <algorithm>

#include "frame/text/strings.h"
#include "messages/server.h"

namespace zeph {
namespace {

bool isQuote(char c) { return c == '"' || c == '\'' || c == '`'; }
// The dot belongs to a word, so that the column in "t.order" is not taken for the keyword ORDER.
bool isWordChar(char c) { return str_IsAlnum(c) || c == '_' || c == '$' || c == '#' || c == '.'; }

// The position after the character at `at`, or after all that it quotes. A doubled quote needs no care: it reads as
// the end of one quotation and the start of the next.
std::size_t skip(std::string_view text, std::size_t at) {
  if (!isQuote(text[at])) return str_NextChar(text, at);
  // The 2 stands for the opening and the closing quote: 'ab' at position 0 has length 2 and ends
  // at 4. A quotation that is not closed runs to the end of the text.
  const std::size_t length = str_FindChar(text.substr(at + 1), text[at]);
  return length == kNotFound ? text.size() : at + length + 2;
}

int depthChange(char c) { return (c == '(') - (c == ')'); }

// The first position outside quotes that `wanted` accepts; the size of the text when there is none.
template <class Predicate>
std::size_t findOutside(std::string_view text, Parentheses parentheses, Predicate wanted) {
  int depth = 0;
  for (std::size_t at = 0; at < text.size(); at = skip(text, at)) {
    // Tested before the depth changes, so an outer "(" can be found itself. A surplus ")" makes
    // the depth negative, which still counts as outside.
    if (depth <= 0 && wanted(at)) return at;
    if (parentheses == Parentheses::Protect) depth += depthChange(text[at]);
  }
  return text.size();
}

// 0 when no comment begins the text.
std::size_t commentLength(std::string_view text) {
  if (text.starts_with("--")) return std::min(text.find_first_of("\r\n"), text.size());
  if (!text.starts_with("/*") || text.starts_with("/*+")) return 0;
  const std::size_t end = text.find("*/", 2);
  return end == kNotFound ? 0 : end + 2;
}

}  // namespace

std::optional<std::string_view> sql_NextToken(std::string_view& rest, std::string_view delimiters,
                                              Parentheses parentheses) {
  const std::string_view text = rest = str_Trim(rest);
  if (text.empty()) return std::nullopt;
  const std::size_t end =
      findOutside(text, parentheses, [&](std::size_t at) { return delimiters.find(text[at]) != kNotFound; });
  // A delimiter at the end of the text leaves an empty rest, as does no delimiter at all.
  rest = text.substr(std::min(end + 1, text.size()));
  return text.substr(0, end);
}

std::vector<std::string_view> sql_Tokens(std::string_view text, std::string_view delimiters, Parentheses parentheses) {
  std::vector<std::string_view> tokens;
  while (const auto token = sql_NextToken(text, delimiters, parentheses)) {
    // Empty tokens are left out, so "a,,b" gives two.
    if (!token->empty()) tokens.push_back(str_TrimRight(*token));
  }
  return tokens;
}

// Negative when more are closed than opened: "f(a))" gives -1.
int sql_OpenParentheses(std::string_view text) {
  int depth = 0;
  for (std::size_t at = 0; at < text.size(); at = skip(text, at)) depth += depthChange(text[at]);
  return depth;
}

std::string sql_WithoutComments(std::string_view text) {
  std::string result;
  for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
    const std::size_t comment = commentLength(text.substr(at));
    next = comment > 0 ? at + comment : skip(text, at);
    result += comment > 0 ? " " : text.substr(at, next - at);
  }
  return result;
}

std::string sql_WithoutLiterals(std::string_view text) {
  std::string result;
  for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
    next = skip(text, at);
    // Only texts in single quotes are emptied; the other quotes enclose names, which are kept.
    result += text[at] == '\'' ? "''" : text.substr(at, next - at);
  }
  return result;
}

bool sql_IsWord(std::string_view token, Message word) { return str_EqualAsciiNoCase(token, res_GetString(word)); }

std::size_t sql_FindWord(std::string_view text, std::initializer_list<std::string_view> words) {
  return findOutside(text, Parentheses::Protect, [&](std::size_t at) {
    // A match must start a word and fill it, so neither "reorder" nor "orders" is ORDER. When
    // nothing matches the result is the size of the text, which callers can pass to substr.
    if (at > 0 && isWordChar(text[at - 1])) return false;
    const std::string_view found(text.begin() + at, std::find_if_not(text.begin() + at, text.end(), isWordChar));
    return std::any_of(words.begin(), words.end(), [&](auto word) { return str_EqualAsciiNoCase(found, word); });
  });
}

std::string_view sql_CalledFunction(std::string_view text) {
  const std::size_t open = text.find('(');
  const std::string_view name = str_Trim(text.substr(0, open));
  return open != kNotFound && std::all_of(name.begin(), name.end(), isWordChar) ? name : "";
}

std::string sql_AddCondition(std::string_view query, std::string_view condition) {
  // Comments go first, because a "--" at the end would swallow the condition appended behind it.
  const std::string plain = sql_WithoutComments(query);
  std::string_view text = str_TrimRight(plain);
  if (text.ends_with(';')) text.remove_suffix(1);

  const std::size_t tail = sql_FindWord(text, {res_GetString(msg::SqlGroup), res_GetString(msg::SqlHaving),
                                               res_GetString(msg::SqlOrder), res_GetString(msg::SqlFor)});
  const std::string_view keyword = res_GetString(msg::SqlWhere);
  // Without a WHERE this equals `tail`, which the comparison below relies on.
  const std::size_t where = sql_FindWord(text.substr(0, tail), {keyword});

  std::string result(str_TrimRight(text.substr(0, where)));
  result.append(" ").append(keyword).append(" ");
  if (where < tail) {
    const std::size_t start = where + keyword.size();
    // The old condition is put in parentheses, because AND binds more tightly than OR: "x = 1 OR y
    // = 2" would otherwise let rows with x = 1 past the new condition.
    result.append("(").append(str_TrimLeft(text.substr(start, tail - start))).append(") AND ");
  }
  result += condition;
  if (tail < text.size()) result.append(" ").append(text.substr(tail));
  return result;
}

SelectItem sql_ParseItem(std::string_view item) {
  const auto nextWord = [&] { return sql_NextToken(item, kSqlBlanks, Parentheses::Protect).value_or(""); };
  const std::string_view expression = nextWord();
  // The members are set in the order written, so the alias is the word after the expression.
  SelectItem parsed{.column = expression, .alias = nextWord()};
  if (str_EqualAsciiNoCase(parsed.alias, "AS")) parsed.alias = nextWord();

  std::string_view rest = expression;
  while (sql_NextToken(rest, ".", Parentheses::Protect) && !rest.empty()) {
    // `rest` is a view into `expression`, so the distance between them, less the dot, is the
    // prefix's length. For "s.t.c" the first round gives "s" and "t.c", the second "s.t" and "c".
    parsed.prefix = expression.substr(0, rest.data() - expression.data() - 1);
    parsed.column = rest;
  }
  return parsed;
}

}  // namespace zeph
