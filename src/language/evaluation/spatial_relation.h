// The operators for which isSpatialRelation holds.
#pragma once

#include <optional>

#include "language/expressions/byte_code.h"

namespace zeph {

class MapObject;
class Value;

// For objects in the same coordinate system. One without a type relates to nothing.
bool eval_Relates(Opcode relation, const MapObject& a, const MapObject& b);

// The second object is taken into the system of the first. False when a value holds no object; nothing, with no
// message, when it is of another kind.
[[nodiscard]] std::optional<bool> eval_SpatialRelation(Opcode relation, const Value& a, const Value& b);

}  // namespace zeph
