/*
 * Chooses and runs the overlay that suits the kinds of the two operands. Two areas share one
 * Arrangement, from which face rules on the winding numbers pick the result; a linear object is
 * cut by an area; outlines are otherwise compared for common parts or joined as lines. The
 * resulting paths become a map object through objectFrom, and operands that do not fit give an
 * empty result.
 */
#include "geometry/overlay/overlay.h"

#include <cmath>

#include "geometry/overlay/arrangement.h"
#include "geometry/overlay/lines.h"
#include "geometry/overlay/objects.h"

namespace zeph {
namespace {

using namespace overlay;

bool isArea(const MapObject& object) { return obj_HasInterior(object) && object.kind() != ObjType::Text; }
bool hasOutline(const MapObject& object) { return isArea(object) || obj_IsLinearKind(object); }

// The inside of a region is what an odd number of its rings surround, whichever way they run.
FaceRule ruleOf(AreaOverlay operation) {
  switch (operation) {
    // Comparing with 0 rather than 1 also holds for negative counts, as -1 % 2 is -1 in C++.
    case AreaOverlay::Intersect: return [](Winding w) { return w.first % 2 != 0 && w.second % 2 != 0; };
    case AreaOverlay::Erase: return [](Winding w) { return w.first % 2 != 0 && w.second % 2 == 0; };
    case AreaOverlay::Union: break;
  }
  return [](Winding w) { return w.first % 2 != 0 || w.second % 2 != 0; };
}

// Measures the first line only, whatever the number of sections, and gives 0 when there are no
// lines.
double firstLength(Lines lines) {
  double length = 0;
  for (std::size_t i = 1; !lines.empty() && i < lines[0].size(); ++i) {
    const PointD step = rect_VecDiff32(lines[0][i], lines[0][i - 1]);
    length += std::hypot(step.x, step.y);
  }
  return length;
}

// Hands `other` to the caller who asked for it with `second`.
bool deliver(std::optional<MapObject> other, MapObject& second) {
  // On failure `second` keeps its old value.
  if (other) second = std::move(*other);
  return other.has_value();
}

std::optional<MapObject> cutByArea(const MapObject& line, const MapObject& area, bool inside, MapObject* second) {
  if (!obj_IsLinearKind(line) || !isArea(area)) return std::nullopt;
  SplitLines pieces = splitByArea(Outline(line).lines(), Outline(area).lines());
  // From here on `inside` holds the pieces asked for and `outside` the rest.
  if (!inside) std::swap(pieces.inside, pieces.outside);
  // `second` is written before the main result is built, so it may have changed even when the call
  // then fails.
  if (second && !deliver(objectFrom(std::move(pieces.outside), ObjType::Polyline, line), *second)) return std::nullopt;
  return objectFrom(std::move(pieces.inside), ObjType::Polyline, line);
}

std::optional<MapObject> inCommon(const MapObject& a, const MapObject& b, LinearOverlay operation) {
  if (!hasOutline(a) || !hasOutline(b)) return std::nullopt;
  CommonParts parts = commonParts(Outline(a).lines(), Outline(b).lines());
  if (operation == LinearOverlay::Crossings) parts.runs.clear();

  for (const Meeting& meeting : parts.meetings) {
    // AllCommon leaves out run ends because the runs already contain them, and SharedRuns wants no
    // single points. Lines (0,0) to (10,10) and (0,10) to (10,0) meet at (5,5), where neither has
    // a vertex, so Crossings takes that point.
    const bool wanted = operation == LinearOverlay::AllCommon
                            ? !meeting.endsRun
                            : operation == LinearOverlay::Crossings && !meeting.atVertices;
    if (!wanted) continue;
    if (parts.runs.empty()) parts.runs.emplace_back();
    parts.runs.back().push_back(meeting.point);
  }
  return objectFrom(std::move(parts.runs), ObjType::Polyline, a);
}

}  // namespace

std::optional<MapObject> ovl_Union(const MapObject& a, const MapObject& b) {
  return isArea(a) ? ovl_AreaOverlay(a, b, AreaOverlay::Union) : ovl_UnionLinear(a, b);
}

std::optional<MapObject> ovl_Intersect(const MapObject& a, const MapObject& b) {
  if (isArea(a) && isArea(b)) return ovl_AreaOverlay(a, b, AreaOverlay::Intersect);
  return ovl_LinearWithArea(a, b, isArea(a) || isArea(b) ? LinearOverlay::Inside : LinearOverlay::AllCommon);
}

std::optional<MapObject> ovl_Erase(const MapObject& a, const MapObject& b) {
  return isArea(a) ? ovl_AreaOverlay(a, b, AreaOverlay::Erase) : cutByArea(a, b, false, nullptr);
}

std::optional<MapObject> ovl_AreaOverlay(const MapObject& a, const MapObject& b, AreaOverlay operation,
                                         MapObject* second) {
  if (!isArea(a) || !isArea(b)) return std::nullopt;
  Operands operands;
  operands.addRings(Outline(a).lines());
  operands.beginSecond();
  operands.addRings(Outline(b).lines());
  const Arrangement arrangement(operands);

  // Both results are read from the same arrangement under different rules, and both take the style
  // of `a`.
  const auto result = [&](AreaOverlay of) { return objectFrom(arrangement.rings(ruleOf(of)), ObjType::Region, a); };
  const AreaOverlay other = operation == AreaOverlay::Erase ? AreaOverlay::Intersect : AreaOverlay::Erase;
  if (second && !deliver(result(other), *second)) return std::nullopt;
  return result(operation);
}

std::optional<MapObject> ovl_LinearWithArea(const MapObject& a, const MapObject& b, LinearOverlay operation,
                                            MapObject* second) {
  if (operation != LinearOverlay::Inside && operation != LinearOverlay::Outside) return inCommon(a, b, operation);
  const bool inside = operation == LinearOverlay::Inside;
  // With two areas, `b` is passed as the line and cutByArea refuses it.
  return isArea(a) ? cutByArea(b, a, inside, second) : cutByArea(a, b, inside, second);
}

std::optional<MapObject> ovl_UnionLinear(const MapObject& a, const MapObject& b) {
  if (!obj_IsLinearKind(a) || !obj_IsLinearKind(b)) return std::nullopt;
  // The outlines need names because their lines are used in several statements; a temporary would
  // be gone after the first.
  const Outline first(a);
  const Outline second(b);
  // On equal lengths `a` leads. The leader sets the direction of the chains it starts, while the
  // style comes from `a` either way.
  const bool secondLeads = firstLength(second.lines()) > firstLength(first.lines());
  return objectFrom(secondLeads ? uniteLines(second.lines(), first.lines()) : uniteLines(first.lines(), second.lines()),
                    ObjType::Polyline, a);
}

}  // namespace zeph
