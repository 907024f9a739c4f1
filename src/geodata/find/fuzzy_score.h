#pragma once

#include <string_view>

namespace zeph {

// How alike two names are, word by word, from 0 to 100: each word of the one is paired with the word of the other that
// shares the longest run of letters in order with it, and a pairing that changes the order of the words costs 10.
int find_FuzzyScore(std::string_view a, std::string_view b);

}  // namespace zeph
