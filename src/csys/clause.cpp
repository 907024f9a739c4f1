/*
 * Turns a coordinate system clause, given as a row of values, into parameters, and writes a
 * coordinate system back as clause text. `csys_FromValues` reads from left to right through one
 * `ValueRow`, so the order of the calls is the order of the clause: projection, then datum, units
 * and parameters as the projection needs them, then the affine part, then the bounds. The first
 * number also says whether the last two follow. `csys_FormatClause` writes its parts in the same
 * order.
 */
#include "csys/clause.h"

#include <cmath>
#include <initializer_list>

#include "csys/angles.h"
#include "frame/errors.h"
#include "frame/text/number_format.h"
#include "frame/values/convert.h"
#include "messages/csys.h"

namespace zeph {
namespace {

// Hands out the values of a row in turn. Each read fails with a message.
class ValueRow {
 public:
  // Keeps only a view, so the values must outlive the row and the pointers that `next` hands out.
  explicit ValueRow(std::span<const Value> values) : values_(values) {}

  std::size_t used() const { return used_; }
  // Serves the message in `next`. Until it is called, a row that is too short is reported with
  // projection 0.
  void setProjection(int projection) { projection_ = projection; }

  const Value* next() {
    if (used_ == values_.size()) return fail(msg::TooFewCoordSysValues, std::to_string(projection_));
    return &values_[used_++];
  }

  // Empty when the value is missing or does not convert. A value that does not convert has still
  // been used up.
  std::optional<std::int16_t> integer() {
    const Value* value = next();
    return value != nullptr ? val_ToSmallInt(*value) : std::nullopt;
  }

  bool numbers(std::initializer_list<double*> targets) {
    // Stops at the first failure. Targets before the failing one have been written by then.
    return std::all_of(targets.begin(), targets.end(), [this](double* target) {
      const Value* value = next();
      const auto number = value != nullptr ? val_ToFloat(*value) : std::nullopt;
      if (number) *target = *number;
      return number.has_value();
    });
  }

 private:
  std::span<const Value> values_;
  std::size_t used_ = 0;
  int projection_ = 0;
};

std::optional<DistanceUnit> csys_UnitsFromValue(ValueRow& row) {
  constexpr std::size_t kMaxShown = 100;
  const Value* value = row.next();
  if (value == nullptr) return std::nullopt;

  std::optional<DistanceUnit> unit;
  // Text is looked up as a unit name and is not tried as a number.
  if (value->isText()) {
    unit = unit_FromName(value->text());
  } else if (const auto code = val_ToSmallInt(*value)) {
    unit = static_cast<DistanceUnit>(*code);
  }
  // A code was cast without a check, so this test is what decides whether it is accepted. The
  // message shows at most 100 characters of the value.
  if (!unit || !unit_IsLinear(*unit)) return fail(msg::UnitNotLinear, val_ToText(*value).substr(0, kMaxShown));
  return unit;
}

std::optional<DatumInfo> csys_CustomDatumFromValues(int number, ValueRow& row) {
  const auto ellipsoid = row.integer();
  if (!ellipsoid) return std::nullopt;
  if (!datum_IsValidEllipsoid(*ellipsoid)) return fail(msg::InvalidEllipsoid, std::to_string(*ellipsoid));

  // The cast to one byte relies on the ellipsoid check above.
  DatumInfo d = {.ellipsoid = static_cast<std::uint8_t>(*ellipsoid)};
  if (!row.numbers({&d.dx, &d.dy, &d.dz})) return std::nullopt;
  // With the ellipsoid, the shift form takes four values and the full form nine. `formatEarth`
  // writes the full form in this same order, so the two must change together.
  if (number == ZEPH_DATUM_CUSTOM_FULL && !row.numbers({&d.rx, &d.ry, &d.rz, &d.scale, &d.primeMeridian}))
    return std::nullopt;
  return d;
}

std::optional<DatumInfo> readDatum(ValueRow& row) {
  const auto number = row.integer();
  if (!number) return std::nullopt;
  if (!datum_IsKnown(*number)) return fail(msg::UnknownDatum, std::to_string(*number));
  if (*number == ZEPH_DATUM_CUSTOM_SHIFT || *number == ZEPH_DATUM_CUSTOM_FULL)
    return csys_CustomDatumFromValues(*number, row);
  return datum_Get(*number);
}

std::optional<CSysParamBlock> readParams(int projection, ValueRow& row) {
  // A plane has no datum; its units are the one value read here.
  if (projection == ZEPH_PROJ_PLANE) {
    const auto units = csys_UnitsFromValue(row);
    if (!units) return std::nullopt;
    return csys_PlaneParams(*units);
  }

  const auto datum = readDatum(row);
  if (!datum) return std::nullopt;
  // For longitude and latitude the clause holds neither units nor parameters, so the defaults
  // stand and only the datum is set. Other projections start from an empty block and read the
  // rest.
  CSysParamBlock params = projection == ZEPH_PROJ_LONLAT ? csys_DefaultParams() : CSysParamBlock{};
  params.surface.datum = *datum;
  if (projection == ZEPH_PROJ_LONLAT) return params;

  const auto units = csys_UnitsFromValue(row);
  if (!units) return std::nullopt;
  params.units = static_cast<std::uint16_t>(*units);
  // How many values are taken here depends on the projection, and it decides where the affine part
  // or the bounds begin.
  for (double& value : std::span(params.values).first(csys_ParamCount(projection))) {
    if (!row.numbers({&value})) return std::nullopt;
  }
  return params;
}

bool readAffine(ValueRow& row, CSysParamBlock& params) {
  const auto units = csys_UnitsFromValue(row);
  Affine m{};
  if (!units || !row.numbers({&m.a, &m.b, &m.c, &m.d, &m.e, &m.f})) return false;
  if (!csys_SetClauseAffine(params, *units, m)) return fail(msg::SingularAffine);
  return true;
}

std::string fill(Message piece, std::initializer_list<std::string_view> arguments) {
  std::string text(res_GetString(piece));
  std::size_t position = 0;
  for (const std::string_view argument : arguments) {
    position = text.find("%s", position);
    if (position == std::string::npos) break;
    text.replace(position, 2, argument);
    // The search goes on after the inserted text, so a "%s" inside an argument is not filled in.
    // The piece "%s-%s" with "a%s" and "b" gives "a%s-b".
    position += argument.size();
  }
  return text;
}

std::string numberList(std::span<const double> numbers) {
  std::string text;
  // The comma comes before each number, so the list can follow other text directly and an empty
  // list adds nothing.
  for (const double number : numbers) text += ", " + val_FormatFixed12(number);
  return text;
}

std::string formatEarth(const CoordSys& csys) {
  const DatumInfo& d = csys.params.surface.datum;
  const auto number = datum_Find(d);
  // A datum that `datum_Find` does not match is written as ZEPH_DATUM_CUSTOM_FULL, and the nine
  // values which that number calls for follow below.
  std::string text = fill(msg::ClauseEarth,
                          {std::to_string(csys.projection), std::to_string(number.value_or(ZEPH_DATUM_CUSTOM_FULL))});
  if (!number) {
    text += fill(msg::ClauseCustomDatum, {std::to_string(d.ellipsoid), num_ExactText(d.dx), num_ExactText(d.dy),
                                          num_ExactText(d.dz), num_ExactText(d.rx), num_ExactText(d.ry),
                                          num_ExactText(d.rz), num_ExactText(d.scale), num_ExactText(d.primeMeridian)});
  }
  if (!csys_IsLonLat(csys)) {
    text += fill(msg::ClauseUnits, {unit_GetName(csys_GetBaseUnits(csys))});
    text += numberList(std::span(csys.params.values).first(csys_ParamCount(csys.projection)));
  }
  return text;
}

}  // namespace

std::optional<CSysClause> csys_FromValues(std::span<const Value> values) {
  ValueRow row(values);
  const auto number = row.integer();
  if (!number) return std::nullopt;

  int projection = *number;
  // Bounds are tested first because a projection p with both parts arrives as p + kBoundsFollow +
  // kAffineFollows. This works as long as kAffineFollows plus the largest projection stays below
  // kBoundsFollow.
  const bool hasBounds = projection >= kBoundsFollow;
  if (hasBounds) projection -= kBoundsFollow;
  const bool hasAffine = projection >= kAffineFollows;
  if (hasAffine) projection -= kAffineFollows;
  if (!csys_IsValidProjection(projection)) return fail(msg::InvalidProjection, std::to_string(projection));
  row.setProjection(projection);

  auto params = readParams(projection, row);
  if (!params || (hasAffine && !readAffine(row, *params))) return std::nullopt;

  std::optional<RectD> bounds;
  if (hasBounds) {
    RectD r{};
    if (!row.numbers({&r.x1, &r.y1, &r.x2, &r.y2})) return std::nullopt;
    // The corners may come in either order: (10, 5, 0, 0) becomes (0, 0, 10, 5).
    bounds = rect_NormalizeD(r);
  }
  // The count tells the caller where the clause ended. Values left over are not an error here.
  return CSysClause{projection, *params, bounds, row.used()};
}

std::string csys_FormatClause(const CoordSys& csys, WithBounds withBounds) {
  const DistanceUnit units = csys_GetUnits(csys);
  // A device plane is written with its units alone, even when bounds are asked for.
  if (csys_IsDevicePlane(csys)) return fill(msg::ClauseDevicePlane, {unit_GetName(units)});

  std::string text =
      csys_IsPlane(csys) ? fill(msg::ClausePlane, {unit_GetName(csys_GetBaseUnits(csys))}) : formatEarth(csys);
  if (csys_HasClauseAffine(csys)) {
    const Affine& m = csys.params.affine.forward;
    // The affine part and the bounds use `units`, whereas the part before them names the base
    // units.
    text += fill(msg::ClauseAffine, {unit_GetName(units)}) + numberList(std::array{m.a, m.b, m.c, m.d, m.e, m.f});
  }
  if (withBounds == WithBounds::Yes) {
    const RectD r = csys_GetBoundsInUnits(csys, units);
    // Bounds of exactly -180, -90, 180, 90 are left out for longitude and latitude. Other systems
    // get theirs written whatever the values.
    if (!csys_IsLonLat(csys) || r != kWorld)
      text +=
          fill(msg::ClauseBounds, {num_ExactText(r.x1), num_ExactText(r.y1), num_ExactText(r.x2), num_ExactText(r.y2)});
  }
  return text;
}

}  // namespace zeph
