// The values in statements. Each reader starts at the current token and, when it fails, leaves the token where reading
// stopped. A value is a constant expression, in which a name stands for its own text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "csys/rect.h"
#include "frame/text/charsets.h"
#include "frame/units.h"
#include "frame/values/value.h"

namespace zeph {

class ParserState;

[[nodiscard]] std::optional<Value> expr_EvaluateConstant(ParserState& parser);

[[nodiscard]] std::optional<double> parse_NumberValue(ParserState& parser);
[[nodiscard]] std::optional<std::int32_t> parse_IntValue(ParserState& parser);

// (x, y)
[[nodiscard]] std::optional<PointD> parse_NumberPoint(ParserState& parser);
[[nodiscard]] std::optional<Point32> parse_IntPoint(ParserState& parser);

// An identifier, quoted or not, cut to 31 bytes. A comparison after it is left for the caller.
[[nodiscard]] std::optional<std::string> parse_Name(ParserState& parser);

[[nodiscard]] std::optional<std::string> parse_Text(ParserState& parser);

// The name after "charset", which the caller has taken.
[[nodiscard]] std::optional<Charset> parse_CharsetName(ParserState& parser);

// "units" and the name of a linear unit.
[[nodiscard]] std::optional<DistanceUnit> parse_UnitsClause(ParserState& parser);

}  // namespace zeph
