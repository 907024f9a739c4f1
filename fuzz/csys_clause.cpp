// A comma-separated row of clause values; a system that it gives is written out, viewed and converted through.
#include <cstdlib>

#include "csys/clause.h"
#include "csys/converter.h"
#include "csys/display_system.h"
#include "frame/errors.h"
#include "support/fuzz.h"

namespace zeph {
namespace {

// Empty items between commas become text, while a trailing comma adds no item: "1,,x," gives the
// number 1, an empty text and the text "x".
std::vector<Value> splitRow(std::string_view text) {
  std::vector<Value> row;
  for (std::size_t start = 0; start < text.size();) {
    // At the last item `find` gives npos; the count is then still larger than what remains, so
    // `substr` takes the rest.
    const std::string item(text.substr(start, text.find(',', start) - start));
    char* end = nullptr;
    const double number = std::strtod(item.c_str(), &end);
    // `strtod` leaves `end` at the start only when no number begins the item, so "12abc" becomes
    // 12 and not a text.
    row.push_back(end == item.c_str() ? Value::ofText(item) : Value::ofFloat(number));
    start += item.size() + 1;
  }
  return row;
}

void convertBothWays(const CoordSys& first, const CoordSys& second) {
  const Rect32 range = rect_AroundPoint32({0, 0}, kCoordinateLimit, kCoordinateLimit);
  const CSysConverter converter = xform_BuildConverter(first, second);
  for (const Direction direction : {Direction::FirstToSecond, Direction::SecondToFirst}) {
    fuzzRequire(rect_Inside32(xform_ConvertRect(range, converter, direction), range), "a rectangle stays in range");
    fuzzRequire(rect_Inside32(xform_ConvertFrameInt({0, 0, 90, 40}, converter, direction), range),
                "a frame stays in range");
  }
}

}  // namespace

void fuzz(ByteSpan input) {
  const std::vector<Value> row = splitRow(asText(input));
  const auto clause = csys_FromValues(row);
  // Relies on the error store being empty on entry, which LLVMFuzzerTestOneInput sees to before
  // each input.
  fuzzRequire(clause.has_value() == (err_GetCount() == 0), "exactly the failures leave a message");
  if (!clause) return;
  fuzzRequire(clause->valuesUsed <= row.size(), "no value is read past the row");

  // The same bounds build the system and centre the view below, whether the clause gave them or
  // the projection's defaults stand in.
  const RectD bounds = clause->bounds.value_or(csys_DefaultBounds(clause->projection, clause->params));
  const CoordSys csys = csys_InitWithBounds(clause->projection, clause->params, bounds);
  fuzzRequire(csys_FormatClause(csys, WithBounds::Yes).starts_with("CoordSys "), "the system has a clause");

  // A copy takes the view, so that `csys` stays as built and can be the other side of the
  // conversion.
  CoordSys display = csys;
  csys_SetViewCenterZoom(display, {0, 0, 800, 600}, rect_CenterD(bounds), 10, DistanceUnit::Mile);
  convertBothWays(display, csys);
  convertBothWays(display, csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT));
}

}  // namespace zeph
