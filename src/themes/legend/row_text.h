// Finding the numbers in the text of a row, so that those of all rows can line up on their decimal separators.
#pragma once

#include <string_view>

namespace zeph {

// The parts, in this order, make up the text. Those that it lacks are empty.
struct RowTextParts {
  struct Number {
    std::string_view integer;
    std::string_view fraction;

    [[nodiscard]] bool empty() const { return integer.empty() && fraction.empty(); }
  };

  Number first;           // with which the text begins
  std::string_view rest;  // up to the second number, or the end
  Number second;          // with which it ends; only after a first
};

// A number is a run of characters without blanks that has a digit. The separators and the currency symbol are those of
// the current number formats.
[[nodiscard]] RowTextParts leg_SplitRowText(std::string_view text);

}  // namespace zeph
