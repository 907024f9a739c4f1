// The built-in ellipsoids and datums, and the shift of longitude/latitude between two datums.
#pragma once

#include <optional>
#include <span>

#include "csys/rect.h"
#include "zeph/coordsys.h"

namespace zeph {

using DatumInfo = ZephDatumInfo;
using EllipsoidInfo = ZephEllipsoidInfo;

[[nodiscard]] bool datum_IsValidEllipsoid(int number);

// The default ellipsoid for an invalid number.
[[nodiscard]] EllipsoidInfo datum_GetEllipsoid(int number);

// True for the built-in datums and for the two numbers that announce a custom one.
[[nodiscard]] bool datum_IsKnown(int number);

// The default ellipsoid without a shift for a number that is not built in.
[[nodiscard]] DatumInfo datum_Get(int number);

// The lowest number of a built-in datum equal to this one.
[[nodiscard]] std::optional<int> datum_Find(const DatumInfo& datum);

// Byte for byte.
[[nodiscard]] bool datum_Equal(const DatumInfo& a, const DatumInfo& b);

// The two datums that the NADCON grids join.
[[nodiscard]] bool datum_IsNad27Like(const DatumInfo& datum);
[[nodiscard]] bool datum_IsNad83Like(const DatumInfo& datum);

// Shifts degrees in place: by the NADCON grids where they are loaded and apply, else by formula.
void datum_Shift(std::span<PointD> points, const DatumInfo& from, const DatumInfo& to);

// The abridged Molodensky shift. Poles and points out of range are only clamped.
void datum_Molodensky(std::span<PointD> points, const DatumInfo& from, const DatumInfo& to);

}  // namespace zeph
