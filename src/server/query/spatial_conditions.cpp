/*
 * Translates the spatial conditions of a WHERE clause and passes its other words through. The
 * clause is cut into words, and three in a row that look like a spatial condition become the
 * dialect's text, or a "?" whose position is noted for a search area to come. A loose search for
 * substrings picks the candidates; a strict check of the operands then accepts them or fails the
 * whole query with a message.
 */
#include "server/query/spatial_conditions.h"

#include <algorithm>

#include "frame/text/number_parse.h"
#include "messages/server.h"
#include "server/query/remote_table.h"
#include "server/query/select_items.h"
#include "server/sql/tokens.h"

namespace zeph {
namespace {

// A spatial condition is an operand, its operator and another operand.
constexpr std::size_t kConditionWords = 3;

// Finds the words even inside longer names. Quoted texts are emptied first, so 'OBJECT' does not
// count, and the constructor's name is blanked out because it contains OBJECT itself.
bool mentions(std::string_view text, std::initializer_list<Message> words) {
  constexpr std::string_view kConstructor = "ST_SPATIALOBJECT";
  std::string upper = str_Upper(sql_WithoutLiterals(text));
  for (std::size_t at = 0; (at = upper.find(kConstructor, at)) != kNotFound;)
    upper.replace(at, kConstructor.size(), " ");
  return std::any_of(words.begin(), words.end(),
                     [&](Message word) { return upper.find(str_Upper(res_GetString(word))) != kNotFound; });
}

bool sql_MentionsObject(std::string_view text) { return mentions(text, {msg::SqlObject, msg::SqlObj}); }

bool sql_HasSpatialOperator(std::string_view token) {
  return mentions(token, {msg::SqlContains, msg::SqlWithin, msg::SqlIntersects});
}

std::string_view withoutOpenings(std::string_view token) {
  // For a token of nothing but "(" the search gives kNotFound, and the minimum turns that into an
  // empty rest.
  return token.substr(std::min(token.find_first_not_of('('), token.size()));
}

bool callsRectangle(std::string_view text) { return sql_IsWord(sql_CalledFunction(text), msg::SqlRectangle); }

// Cuts at blanks, except at those within a call of Rectangle.
std::vector<std::string> splitWords(std::string_view condition) {
  std::vector<std::string> words;
  for (const std::string_view token : sql_Tokens(condition, kSqlBlanks, Parentheses::Ignored)) {
    const std::string_view last = words.empty() ? "" : withoutOpenings(words.back());
    // "Rectangle(1, 2)" arrives as "Rectangle(1," and "2)": the first has one parenthesis open, so
    // the second is joined to it. The other case is a blank between the name and its parenthesis.
    const bool inCall = callsRectangle(last) ? sql_OpenParentheses(last) > 0
                                             : sql_IsWord(last, msg::SqlRectangle) && token.starts_with('(');
    inCall ? words.back().append(" ").append(token) : words.emplace_back(token);
  }
  return words;
}

bool isNumber(std::string_view text) {
  const auto parsed = str_ParseDouble(text);
  // The number must fill the whole text, so "1x" fails, and a text without a digit is refused
  // whatever the parser makes of it.
  return parsed && parsed->end == text.size() && std::any_of(text.begin(), text.end(), str_IsDigit);
}

std::optional<Window> parseRectangle(std::string_view call) {
  if (!callsRectangle(call) || !call.ends_with(')')) return std::nullopt;
  call.remove_prefix(call.find('(') + 1);
  call.remove_suffix(1);
  const std::vector<std::string_view> corners = sql_Tokens(call, ",", Parentheses::Ignored);
  if (corners.size() != 4 || !std::all_of(corners.begin(), corners.end(), isNumber)) return std::nullopt;
  // The corners stay text, so no digits are lost in a conversion.
  return Window{std::string(corners[0]), std::string(corners[1]), std::string(corners[2]), std::string(corners[3])};
}

// Appends the server's form of `left operator right`, inside any parentheses that the operands open and close.
bool sql_TranslateCondition(const RemoteTable& table, std::string_view left, std::string_view op,
                            std::string_view right, ServerCondition& out) {
  const std::size_t openings = left.size() - withoutOpenings(left).size();
  left.remove_prefix(openings);
  std::size_t closings = 0;
  // Takes off just the ")" that have no partner within the operand: "Rectangle(1,2,3,4))" counts
  // -1, so one goes and the call keeps its own.
  for (int open = sql_OpenParentheses(right); open < 0 && right.ends_with(')'); ++open, ++closings) {
    right.remove_suffix(1);
  }

  // CONTAINS has the window on its left, the other operators on their right.
  const bool objectOnRight = mentions(op, {msg::SqlContains});
  const std::string_view operand = objectOnRight ? left : right;
  const auto window = parseRectangle(operand);
  const Dialect* const dialect = table.dialect.get();
  if (!dialect || !sql_IsObjectKeyword(table, objectOnRight ? right : left) || (!window && operand != "?")) {
    return fail(msg::SpatialConditionInvalid);
  }

  // One pair more than the operands brought, so that AND, OR and NOT around it take the condition
  // as a unit: "(OBJECT WITHIN ?)" becomes "((?))".
  sql_AppendEntry(out.text, " ", std::string(openings + 1, '('));
  // A dialect that does not filter rows gets its condition for an empty window even for "?". No
  // marker is left then, and the statement can be prepared before an area is known.
  if (window || !dialect->filtersRows()) {
    out.text += dialect->windowCondition(window.value_or(Window{}));
  } else {
    // Noted after the parentheses and right before the "?", so that it is the exact offset in the
    // text.
    out.markers.push_back(out.text.size());
    out.text += '?';
  }
  out.text.append(closings + 1, ')');
  return true;
}

}  // namespace

std::optional<ServerCondition> sql_RewriteWhere(const RemoteTable& table, std::string_view condition) {
  if (!table.catalogRow() || !sql_MentionsObject(condition)) return ServerCondition{std::string(condition)};
  const std::vector<std::string> words = splitWords(condition);
  ServerCondition out;
  for (std::size_t i = 0; i < words.size();) {
    // Empty when the clause ends too early; "OBJECT WITHIN" alone is then refused by
    // sql_TranslateCondition.
    const std::string_view right = i + 2 < words.size() ? std::string_view(words[i + 2]) : "";
    // An operator without the object beside it is not spatial, and its words are copied one by
    // one.
    const bool spatial = i + 1 < words.size() && sql_HasSpatialOperator(words[i + 1]) &&
                         (sql_MentionsObject(words[i]) || sql_MentionsObject(right));
    if (!spatial) {
      sql_AppendEntry(out.text, " ", words[i++]);
      continue;
    }
    // A dialect's condition may be two halves in parentheses, of which NOT would take only the first.
    const bool negated = i > 0 && str_EqualAsciiNoCase(withoutOpenings(words[i - 1]), "NOT");
    // The added pair is counted by sql_TranslateCondition like one from the query: "NOT OBJECT
    // WITHIN ?" becomes "NOT ((?))".
    const std::string left = (negated ? "(" : "") + words[i];
    if (!sql_TranslateCondition(table, left, words[i + 1], std::string(right) + (negated ? ")" : ""), out)) {
      return std::nullopt;
    }
    i += kConditionWords;
  }
  return out;
}

}  // namespace zeph
