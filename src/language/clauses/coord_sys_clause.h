#pragma once

#include "csys/rect.h"
#include "zeph/coordsys.h"

namespace zeph {

class ParserState;

// What csys_Init and csys_InitWithBounds take.
struct CoordSysClause {
  int projection = ZEPH_PROJ_LONLAT;
  ZephCSysParamBlock params{};
  RectD bounds{};
};

enum class ClauseBounds {
  Ignored,  // Bounds in the text are read and dropped.
  Wanted,   // An earth system without them gets its default bounds; a plane must have them.
};

// What follows "coordsys", which the caller has taken:
//
//   earth [projection value, ...] | nonearth units name
//   [affine units name, a, b, c, d, e, f] [bounds (x1, y1) (x2, y2)]
//
// Any other token is left unread. That is no failure, and `clause` stays as it was.
[[nodiscard]] bool parse_CoordSysClause(ParserState& parser, CoordSysClause& clause, ClauseBounds bounds);

}  // namespace zeph
