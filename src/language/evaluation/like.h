#pragma once

#include <optional>
#include <string_view>

namespace zeph {

// Whether the text matches a pattern in which "%" stands for any run of characters and "_" for one. Characters that
// sort as one are the same. `escape` is empty or one character, which makes a "%", a "_" or itself after it literal;
// before anything else it is an error, if matching gets that far. Nothing is allocated.
[[nodiscard]] std::optional<bool> like_Evaluate(std::string_view text, std::string_view pattern,
                                                std::string_view escape);

}  // namespace zeph
