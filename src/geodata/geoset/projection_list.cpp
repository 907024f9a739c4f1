/*
 * Turns a coordinate system into a line of numbers and back. Both directions follow the order of a
 * CoordSys clause: parsing collects the numbers and leaves their meaning to csys_FromValues, while
 * formatting writes them out one group at a time.
 */
#include "geodata/geoset/projection_list.h"

#include <initializer_list>
#include <vector>

#include "csys/clause.h"
#include "frame/text/number_parse.h"
#include "frame/text/strings.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxNumbers = 29;

void appendCode(std::string& list, int code) { list += ',' + std::to_string(code); }

void appendNumbers(std::string& list, std::initializer_list<double> numbers) {
  for (const double number : numbers) list += str_Format(",%.12f", number);
}

// A datum that datum_Find knows takes one number. Another takes ten: the custom code, the
// ellipsoid and eight parameters.
void appendDatum(std::string& list, const DatumInfo& d) {
  const std::optional<int> number = datum_Find(d);
  appendCode(list, number.value_or(ZEPH_DATUM_CUSTOM_FULL));
  if (number) return;
  appendCode(list, d.ellipsoid);
  appendNumbers(list, {d.dx, d.dy, d.dz, d.rx, d.ry, d.rz, d.scale, d.primeMeridian});
}

}  // namespace

bool geoset_ParseProjection(std::string_view list, CSysParms& system) {
  std::vector<Value> numbers;
  // Numbers past the limit are ignored.
  while (numbers.size() < kMaxNumbers) {
    const auto number = str_NextToken(list, ",");
    if (!number) break;
    // Text that is not a number counts as 0, so the later numbers keep their positions.
    numbers.push_back(Value::ofFloat(str_ToDouble(*number).value_or(0)));
  }
  const std::optional<CSysClause> clause = csys_FromValues(numbers);
  if (!clause) return false;
  system.projection = static_cast<std::uint16_t>(clause->projection);
  system.params = clause->params;
  return true;
}

std::string geoset_FormatProjection(const CSysParms& system) {
  const int projection = system.projection;
  const CSysParamBlock params = system.params;
  const bool hasAffine = (params.affineFlags & ZEPH_AFFINE_APPLIES) != 0;

  // The first number also tells whether an affine transform ends the list, by having
  // kAffineFollows added.
  std::string list = std::to_string(projection + (hasAffine ? kAffineFollows : 0));
  if (projection == ZEPH_PROJ_PLANE) {
    appendCode(list, params.surface.plane.units);
  } else {
    appendDatum(list, params.surface.datum);
    if (projection != ZEPH_PROJ_LONLAT) {
      appendCode(list, params.units);
      // The count depends on the projection, so unused values are left out.
      for (const double value : std::span(params.values).first(csys_ParamCount(projection))) {
        appendNumbers(list, {value});
      }
    }
  }
  if (hasAffine) {
    const Affine& m = params.affine.forward;
    appendCode(list, params.affineUnits);
    appendNumbers(list, {m.a, m.b, m.c, m.d, m.e, m.f});
  }
  return list;
}

}  // namespace zeph
