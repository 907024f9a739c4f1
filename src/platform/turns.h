// Angles as objects, styles and texts keep them: whole tenths of a degree.
#pragma once

namespace zeph {

inline constexpr int kTenthsPerDegree = 10;
inline constexpr int kQuarterTurn = 900;
inline constexpr int kHalfTurn = 1800;
inline constexpr int kFullTurn = 3600;

}  // namespace zeph
