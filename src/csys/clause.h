// The CoordSys clause of statements and geosets: from its row of values, and back to text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "csys/coord_sys.h"
#include "frame/values/value.h"

namespace zeph {

// Added to the projection number.
inline constexpr int kAffineFollows = 1000;
inline constexpr int kBoundsFollow = 2000;

struct CSysClause {
  int projection;
  CSysParamBlock params;
  std::optional<RectD> bounds;  // normalised
  std::size_t valuesUsed;       // any more are the caller's to judge
};

// Reads, in this order:
//   the projection number, plus 1000 when an affine follows and 2000 when bounds do;
//   unless it is a plane, the datum number, and after 999 or 9999 the datum's own values;
//   unless it is longitude/latitude, the units (a name or a code) and the projection's parameters;
//   the affine's units and six coefficients;
//   the four bounds.
// Fails with a message for a value that is wrong or missing.
[[nodiscard]] std::optional<CSysClause> csys_FromValues(std::span<const Value> values);

enum class WithBounds : std::uint8_t { No, Yes };

// The whole clause, beginning "CoordSys ".
[[nodiscard]] std::string csys_FormatClause(const CoordSys& csys, WithBounds withBounds);

}  // namespace zeph
