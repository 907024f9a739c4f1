// The compiler, the evaluator, the writer and the matcher against plain references.
#include <algorithm>
#include <cmath>
#include <random>

#include "fixtures.h"
#include "language/evaluation/like.h"
#include "language/expressions/writer.h"
#include "platform/system/code_page.h"

namespace zeph {
namespace {

// A fully parenthesised text and what it comes to; conditions are 0 or 1.
struct Sample {
  std::string text;
  double value = 0;
  // Whether the result must be of kind Integer: true for the column n, for whole-number operators
  // and for sums, differences and products of two such operands, but not for a literal such as 3.
  bool integer = false;
  // Set by a zero divisor and passed up by join. Nothing is skipped in evaluation, so one failing
  // operand fails the whole text, and value then means nothing.
  bool fails = false;
};

// Builds a text together with its answer, so no second parser is needed to know what to expect.
class Generator {
 public:
  // Operands get a depth below this one, so the recursion ends at a leaf. One leaf in four is n,
  // whose -6 must agree with the column the test adds.
  Sample number(int depth) {
    if (depth == 0) {
      if (pick(4) == 0) return {"n", -6, true};
      // Half the literals are 0 to 4, which makes zero divisors and equal operands common.
      // Seventeen digits bring a double back unchanged from its text.
      const double value = pick(2) ? pick(5) : pick(100000) / 977.0;
      return {str_Format("%.17g", value), value};
    }
    const Sample a = number(pick(depth));
    if (pick(8) == 0) return {"(-" + a.text + ")", a.integer ? wrap(-a.value) : -a.value, a.integer, a.fails};

    // Drawn in a statement of its own: the order in which arguments are evaluated is open, and the
    // samples would depend on it.
    const Sample b = number(pick(depth));
    const bool integers = a.integer && b.integer;
    const auto exact = [&](double value) { return integers ? wrap(value) : value; };
    const double x = whole(a.value);
    const double y = whole(b.value);
    switch (pick(7)) {
      case 0: return join(a, "+", b, exact(a.value + b.value), integers);
      case 1: return join(a, "-", b, exact(a.value - b.value), integers);
      case 2: return join(a, "*", b, exact(a.value * b.value), integers);
      case 3: return join(a, "/", b, a.value / b.value, false, b.value == 0);
      // A zero divisor gives an infinity or NaN here, which wrap turns into 0; the sample is
      // marked as failing, so that 0 is not compared. Otherwise -7 and 2 give -3.5, cut to -3.
      case 4: return join(a, "\\", b, wrap(std::trunc(x / y)), true, y == 0);
      case 5: return join(a, "mod", b, wrap(std::fmod(x, y)), true, y == 0);
      default: return join(a, "^", b, std::pow(a.value, b.value));
    }
  }

  Sample condition(int depth) {
    if (depth == 0) return comparison();
    const Sample a = condition(pick(depth));
    const Sample b = condition(pick(depth));
    switch (pick(4)) {
      case 0: return {"(not " + a.text + ")", a.value == 0 ? 1.0 : 0.0, false, a.fails};
      case 1: return join(a, "and", b, std::min(a.value, b.value));
      case 2: return join(a, "or", b, std::max(a.value, b.value));
      default: return join(a, ">", b, a.value > b.value);
    }
  }

 private:
  int pick(int count) { return static_cast<int>(random_() % count); }

  // NaN has to be caught first, since clamp would let it through. Infinities end at the limits.
  static double whole(double x) { return std::isnan(x) ? 0 : std::clamp<double>(std::floor(x), INT32_MIN, INT32_MAX); }

  // The cast keeps the low 32 bits, so 2147483648 becomes -2147483648.
  static double wrap(double x) { return std::isfinite(x) ? static_cast<std::int32_t>(std::llround(x)) : 0; }

  static Sample join(const Sample& a, const std::string& op, const Sample& b, double value, bool integer = false,
                     bool fails = false) {
    return {"(" + a.text + " " + op + " " + b.text + ")", value, integer, fails || a.fails || b.fails};
  }

  Sample comparison() {
    const Sample a = number(pick(3));
    const Sample b = number(pick(2));
    // A leaf cannot fail, so the list and the lower bound need no failure flag of their own for
    // it.
    const Sample c = number(0);
    const double x = a.value;
    const double y = b.value;
    const Sample list{"(" + b.text + ", " + c.text + ")", 0, false, b.fails};
    switch (pick(9)) {
      case 0: return join(a, "=", b, x == y);
      // Not written as x != y, which would be true for NaN where the evaluator is expected to say
      // false.
      case 1: return join(a, "<>", b, x < y || x > y);
      case 2: return join(a, "<", b, x < y);
      case 3: return join(a, "<=", b, x <= y);
      case 4: return join(a, ">", b, x > y);
      case 5: return join(a, ">=", b, x >= y);
      case 6: return join(a, "between " + c.text + " and", b, c.value <= x && x <= y);
      case 7: return join(a, "in", list, x == y || x == c.value);
      default: return join(a, "< all", list, x < y && x < c.value);
    }
  }

  std::mt19937 random_{7};
};

TEST(RandomExpressions, EvaluateLikeTheirTreesAndSurviveTheWriter) {
  test::OneRowTable table;
  table.add("n", Value::ofInteger(-6));
  Generator generator;
  for (int i = 0; i < 5000; ++i) {
    const Sample sample = i % 2 ? generator.number(5) : generator.condition(3);
    const CompiledExpr expr = table.bind(sample.text);
    const auto value = eval_Evaluate(expr);
    ASSERT_EQ(!value, sample.fails) << sample.text;
    if (value) {
      // Compared exactly, not within a tolerance. A negative base with a fractional exponent gives
      // NaN, which equals nothing, so two NaNs are accepted separately.
      ASSERT_TRUE(value->number() == sample.value || (std::isnan(value->number()) && std::isnan(sample.value)))
          << sample.text;
      ASSERT_EQ(value->kind() == ValueKind::Integer, sample.integer) << sample.text;
    }
    ASSERT_EQ(table.bind(expr_ToText(expr).value().text), expr) << sample.text;
  }
}

// The definition, with "!" as the escape character: nothing for a bad escape that matching reaches.
std::optional<bool> referenceLike(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '%') {
    for (; !text.empty(); text.remove_prefix(1)) {
      // An empty result also differs from false, so a bad escape ends the search just as a match
      // does.
      if (const auto result = referenceLike(text, pattern.substr(1)); result != false) return result;
    }
    // With the text used up only more wildcards can match. A bad escape behind this one counts as
    // not reached: "%!x" against an empty text is false.
    return pattern.find_first_not_of('%') == kNotFound;
  }
  const bool escaped = pattern[0] == '!';
  if (escaped) pattern.remove_prefix(1);
  // Tested before the end of the text, so "!x" is bad even against an empty text. A lone "!" at
  // the end of the pattern is bad too.
  if (escaped && pattern.find_first_of("%_!") != 0) return std::nullopt;
  if (text.empty() || (text[0] != pattern[0] && (escaped || pattern[0] != '_'))) return false;
  return referenceLike(text.substr(1), pattern.substr(1));
}

TEST(Like, AnswersAsTheReferenceDoes) {
  std::mt19937 random(11);
  const auto randomText = [&](std::string_view alphabet) {
    std::string text(random() % 7, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int i = 0; i < 100000; ++i) {
    const std::string text = randomText("aaabb%_!");
    const std::string pattern = randomText("aab%%%_!");
    // The text goes in as capitals against a pattern in small letters, so case must not matter.
    // The alphabets repeat letters and wildcards to make matches frequent.
    ASSERT_EQ(like_Evaluate(str_Upper(text), pattern, "!"), referenceLike(text, pattern)) << text << ' ' << pattern;
  }
}

TEST(Like, IsNotExponentialInWildcards) {
  // The text has no b, so a matcher that retries each wildcard at each place would go through a
  // vast number of splits before giving up.
  EXPECT_EQ(like_Evaluate(std::string(1000, 'a'), test::repeated("%a", 100) + "b", ""), false);
}

TEST(Like, TakesTwoByteCharactersWhole) {
  const ScopedCodePages japanese({932, 932});
  // In code page 932 these two bytes are one character whose second byte is the code of "A". It
  // must fill one "_", must not match a letter, and must not have its second byte folded to small.
  // In the last check the second byte of the escape character is the code of "_".
  EXPECT_EQ(like_Evaluate("\x83\x41", "_", ""), true);
  EXPECT_EQ(like_Evaluate("\x83\x41", "%a", ""), false);
  EXPECT_EQ(like_Evaluate("\x83\x41", "\x83\x61", ""), false);
  EXPECT_EQ(like_Evaluate("%", "\x83\x5F%", "\x83\x5F"), true);
}

}  // namespace
}  // namespace zeph
