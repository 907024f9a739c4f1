// Turning the rows found into candidate points, and choosing among them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "csys/coord_sys.h"
#include "frame/message.h"
#include "frame/text/collation.h"
#include "frame/text/strings.h"
#include "geodata/find/find.h"
#include "geometry/map_object.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/segments.h"
#include "geometry/walk.h"
#include "messages/geodata.h"
#include "tables/columns/table_column.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// The table of the run must have a coordinate system.
const CoordSys& systemOf(FindRun& run) { return *tab_GetCoordSys(*run.table); }

// The row of the table is first translated into the record of the base table that holds the
// objects; a record of 0 or less means there is none. Callers treat false as an unreadable object.
bool readObject(FindRun& run, RowId row, MapObject& object) {
  if (!run.cursor.descriptor) return false;
  const RowId record = cur_QueryRowId(*run.table, row, *run.cursor.descriptor);
  return record > 0 && cur_ReadRowObject(run.cursor, record, WithCoords::Yes, object);
}

// Candidates hold longitude and latitude rather than table units, so that refineByRegions can
// convert them into the system of another table.
FindCandidate candidateAt(FindRun& run, Point32 point, RowId row) {
  return {.point = xform_SysIntToLonLatDatum(point, systemOf(run)), .record = row};
}

std::optional<HouseRanges> readRanges(FindRun& run, RowId row) {
  TableDescriptor& base = *run.rangeTable;
  const RowId record = cur_QueryRowId(*run.table, row, base);
  // The record is read into the value slots of the descriptor, which the next read fills anew, so
  // the numbers are copied out before returning.
  if (record <= 0 || !cur_ReadRow(base, record)) return std::nullopt;
  // An empty end reads as 0; any number is kept within the house numbers, so that no difference of two overflows.
  const auto number = [&](std::size_t i) -> std::int64_t {
    const Value& value = base.columnDefs[run.rangeField + i].value;
    const double end = val_IsNumericKind(value.kind()) ? value.number() : 0;
    // Has to come before the clamp: a NaN would pass through it, and casting that to an integer is
    // undefined.
    if (end == kNoNumber || !std::isfinite(end)) return 0;
    const auto bound = static_cast<double>(kMaxHouseNumber);
    return static_cast<std::int64_t>(std::clamp(end, -bound, bound));
  };
  return HouseRanges{.first = {number(0), number(1)}, .second = {number(2), number(3)}};
}

// The distance to the closest of the four ends, meant for a number that lies in neither range. For
// 50 with ranges 1 to 9 and 2 to 10 it is 40.
std::int64_t distanceTo(std::int64_t number, const HouseRanges& ranges) {
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const std::int64_t end : {ranges.first[0], ranges.first[1], ranges.second[0], ranges.second[1]}) {
    best = std::min(best, std::abs(number - end));
  }
  return best;
}

// Grows the span of house numbers over the segments seen. The ends of a range may come in either
// order, so each one is tried as lowest and as highest. Segments with 1 to 9, 2 to 10, 21 to 29
// and 22 to 30 give the span 1 to 30.
void widenSpan(FindRun& run, const HouseRanges& ranges) {
  for (const std::int64_t end : {ranges.first[0], ranges.first[1], ranges.second[0], ranges.second[1]}) {
    if (!run.span) run.span = std::pair{end, end};
    run.span->first = std::min(run.span->first, end);
    run.span->second = std::max(run.span->second, end);
  }
}

// The ranges are kept along with the row, so that settleStreets can place the house without
// reading them again.
struct Nearest {
  RowId row = 0;
  HouseRanges ranges;
  std::int64_t distance = std::numeric_limits<std::int64_t>::max();
};

// What walking the street segments leaves for deciding the outcome.
struct StreetWalk {
  bool exact = false;       // a segment holds the number on the side of its parity
  bool nearMade = false;    // segments near the number stand as candidates for the refining table
  bool unreadable = false;  // some segment's object could not be read
  std::optional<Nearest> nearest;
};

// Gathers candidates by rank: a segment that holds the number on the side of its parity displaces
// those of the other parity, and either kind displaces near matches. While no real candidate
// stands, it also tracks the span and the nearest segment for settleStreets.
StreetWalk walkStreets(FindRun& run, const std::vector<RowId>& rows) {
  const CoordSys& csys = systemOf(run);
  const bool refining = !run.refineText.empty();
  StreetWalk walk;
  MapObject object;

  for (const RowId row : rows) {
    const std::optional<HouseRanges> ranges = readRanges(run, row);
    if (!ranges) continue;
    if (run.hasHouse && (find_InRange(run.house, ranges->first) || find_InRange(run.house, ranges->second))) {
      // The first segment that holds the number makes all near matches gathered so far pointless.
      if (walk.nearMade) std::erase_if(run.candidates, [](const FindCandidate& c) { return c.nearMatch; });
      walk.nearMade = false;
      const int side = find_HouseSide(run.house, *ranges);
      // The first segment of the right parity clears those of the other; later ones of the right
      // parity are added beside it. The flag is set before the object is read, so the weaker ones
      // stay out even if reading fails.
      if (side != 0 && !walk.exact) {
        run.candidates.clear();
        walk.exact = true;
      }
      if (!walk.exact || side != 0) {
        if (!readObject(run, row, object)) {
          walk.unreadable = true;
          continue;
        }
        run.candidates.push_back(candidateAt(run, find_PlaceHouse(object, run.house, *ranges, csys), row));
      }
      continue;
    }
    if (run.info->nearMatch && refining) {
      if (readObject(run, row, object)) {
        // A near match stands at the reference point of its segment, not at a place worked out
        // from the house number.
        FindCandidate near = candidateAt(run, obj_GetRefPoint(object), row);
        near.nearMatch = walk.nearMade = true;
        run.candidates.push_back(near);
      } else {
        walk.unreadable = true;
      }
    }
    // With a real candidate at hand the nearest segment is no longer needed. Near matches do not
    // count as such, so the search for the nearest goes on beside them.
    if (!run.candidates.empty() && !walk.nearMade) continue;
    widenSpan(run, *ranges);
    const std::int64_t distance = distanceTo(run.house, *ranges);
    // On equal distance the earlier row stays.
    if (!walk.nearest || distance < walk.nearest->distance) walk.nearest = Nearest{row, *ranges, distance};
  }
  return walk;
}

// Sets the range code, and falls back on the nearest segment when no range holds the number.
bool settleStreets(FindRun& run, StreetWalk& walk) {
  ZephFindInfo& info = *run.info;
  // Near matches alone do not settle the find; the range code then still comes from the nearest
  // segment.
  const bool real = std::ranges::any_of(run.candidates, [](const FindCandidate& c) { return !c.nearMatch; });
  if (real) {
    info.range = walk.exact ? ZEPH_FIND_IN_RANGE : ZEPH_FIND_OTHER_PARITY;
    return true;
  }
  MapObject object;
  if (walk.nearest && readObject(run, walk.nearest->row, object)) {
    const Point32 at = find_PlaceHouse(object, run.hasHouse ? run.house : 0, walk.nearest->ranges, systemOf(run));
    if (!run.hasHouse) {
      info.range = ZEPH_FIND_NO_HOUSE_NUMBER;
    } else {
      // The span is set whenever there is a nearest segment, as walkStreets widens it just before.
      // With a span of 1 to 30, 15 lies within it even if no segment holds it, while 40 lies
      // outside.
      const bool outside = run.house < run.span->first || run.house > run.span->second;
      info.range = outside ? ZEPH_FIND_OUTSIDE_STREET : ZEPH_FIND_IN_STREET_SPAN;
    }
    if (info.nearMatch) {
      // The near segments already stand as candidates, so the nearest is not added a second time.
      // Without them it becomes the sole candidate, and without nearMatch the find fails with the
      // range code set above.
      if (walk.nearMade) {
        if (info.range == ZEPH_FIND_IN_RANGE || info.range == ZEPH_FIND_IN_STREET_SPAN) {
          info.range = ZEPH_FIND_OUTSIDE_STREET;
        }
        return true;
      }
      run.candidates.push_back(candidateAt(run, at, walk.nearest->row));
      return true;
    }
  } else if (walk.nearest) {
    walk.unreadable = true;
  }
  // A find that fails after some object could not be read says so, whatever the nearest segment gave.
  if (walk.unreadable) info.range = ZEPH_FIND_OBJECT_UNREADABLE;
  return false;
}

bool collectStreets(FindRun& run, const std::vector<RowId>& rows) {
  StreetWalk walk = walkStreets(run, rows);
  return settleStreets(run, walk);
}

// Bounds are gathered up front so that find_Intersect reads a pair of objects again just when
// their bounds overlap. Rows whose object cannot be read are left out.
std::vector<std::pair<Rect32, RowId>> boundsOf(FindRun& run, const std::vector<RowId>& rows) {
  std::vector<std::pair<Rect32, RowId>> bounds;
  MapObject object;
  for (const RowId row : rows) {
    if (readObject(run, row, object)) bounds.emplace_back(object.mbr, row);
  }
  return bounds;
}

// Gives one crossing for a pair of objects, the first in the order of the segments, even if they
// cross more often.
std::optional<Point32> firstCrossing(const MapObject& a, const MapObject& b) {
  std::optional<Point32> crossing;
  obj_ForEachSegment(a, [&](Point32 a0, Point32 a1) {
    obj_ForEachSegment(b, [&](Point32 b0, Point32 b1) {
      crossing = geom_IntersectSegments(a0, a1, b0, b1);
      return !crossing;
    });
    // Stops the outer walk too; otherwise the next segment of the first object would overwrite the
    // crossing.
    return !crossing;
  });
  return crossing;
}

// The text of a candidate that is not told apart by a region: its own name.
void nameCandidates(FindRun& run) {
  for (FindCandidate& candidate : run.candidates) {
    candidate.text = [&] {
      // The column is evaluated on the current row, so the table is moved there first. A failure
      // leaves an empty text and keeps the candidate.
      if (!cur_Fetch(*run.table, RowMove::To, candidate.record)) return std::string();
      const std::optional<Value> value = tab_EvalColumn(run.table->columns[run.column]);
      return value ? val_ToText(*value) : std::string();
    }();
  }
}

// Copies each candidate once for every region that holds it. False when a region's row cannot be read.
bool refineByRegions(FindRun& run, std::optional<std::size_t>& chosen, bool& ambiguous) {
  TableRecord& regions = *run.refineTable;
  const CoordSys* regionSystem = tab_GetCoordSys(regions);
  // Without a coordinate system no point can be tested, so the candidates stay as they are and
  // none is chosen.
  if (!regionSystem) return true;
  std::vector<FindCandidate> kept;
  MapObject object;
  for (const FindCandidate& candidate : run.candidates) {
    const Point32 at = xform_LonLatDatumToSysInt(candidate.point, *regionSystem);
    ObjectCursor cursor;
    // A rectangle of a single point asks for the objects around it; the exact test follows, since
    // a region's bounds may hold a point that its outline does not.
    if (!cur_BeginObjectRect(cursor, regions, {at.x, at.y, at.x, at.y})) return false;
    bool inside = false;
    while (cur_NextObject(cursor, WithCoords::Yes, object)) {
      if (!obj_PointInObject(at, object)) continue;
      if (!cur_GotoRow(regions, cursor.row)) return false;
      const std::optional<Value> value = tab_EvalColumn(regions.columns[*run.refineColumn]);
      FindCandidate copy = candidate;
      copy.text = value ? val_ToText(*value) : std::string();
      inside = true;
      const bool named = cs_CollateCompare(str_Trim(copy.text), str_Trim(run.refineText)) == 0;
      kept.push_back(std::move(copy));
      if (!named) continue;
      // A second match ends the search. The first one stays chosen, and candidates not yet looked
      // at are dropped from the list.
      if (chosen) {
        ambiguous = true;
        run.candidates = std::move(kept);
        return true;
      }
      // An index into kept, which still holds once kept becomes the list of candidates.
      chosen = kept.size() - 1;
    }
    // A point in no region is kept under a text that says so, and cannot be chosen here.
    if (!inside) {
      FindCandidate copy = candidate;
      copy.text = std::string(res_GetString(msg::FindOutsideRefiners));
      kept.push_back(std::move(copy));
    }
  }
  run.candidates = std::move(kept);
  return true;
}

}  // namespace

bool find_CollectCandidates(FindRun& run, const std::vector<RowId>& rows) {
  if (run.rangeTable) return collectStreets(run, rows);
  MapObject object;
  bool unreadable = false;
  for (const RowId row : rows) {
    if (readObject(run, row, object)) {
      run.candidates.push_back(candidateAt(run, obj_GetRefPoint(object), row));
    } else {
      unreadable = true;
    }
  }
  // Unreadable objects are reported if no candidate at all came out; otherwise the find goes on
  // with the rest.
  if (!run.candidates.empty()) return true;
  if (unreadable) run.info->range = ZEPH_FIND_OBJECT_UNREADABLE;
  return false;
}

// Tries each object of the first street against those of the second whose bounds overlap. A
// candidate carries the row of the first street.
bool find_Intersect(FindRun& run) {
  const auto first = boundsOf(run, run.rows);
  const auto second = boundsOf(run, run.secondRows);
  MapObject a, b;
  for (const auto& [boundsA, rowA] : first) {
    bool readA = false;
    for (const auto& [boundsB, rowB] : second) {
      if (!rect_Overlap32(boundsA, boundsB)) continue;
      // The first object is read once, at its first overlap. If that fails, no other partner can
      // help, hence the break.
      if (!readA && !(readA = readObject(run, rowA, a))) break;
      if (!readObject(run, rowB, b)) continue;
      const std::optional<Point32> crossing = firstCrossing(a, b);
      if (!crossing) continue;
      const FindCandidate candidate = candidateAt(run, *crossing, rowA);
      // Where two segments of each street meet at one corner, up to four pairs give the same
      // point; it is kept once. Otherwise one crossing would count as several candidates and could
      // not be chosen.
      const bool known = std::ranges::any_of(run.candidates, [&](const FindCandidate& c) {
        return c.point.lonLat.x == candidate.point.lonLat.x && c.point.lonLat.y == candidate.point.lonLat.y;
      });
      if (!known) run.candidates.push_back(candidate);
    }
  }
  if (!run.candidates.empty()) return true;
  run.info->range = ZEPH_FIND_NO_INTERSECTION;
  return false;
}

// Picks a candidate and sets the refine code. A single candidate is enough without a refining
// column; with one, a region has to bear the name asked for.
bool find_Choose(FindRun& run) {
  ZephFindInfo& info = *run.info;
  // The rows and the span have served their purpose; candidates carry their own row.
  run.rows.clear();
  run.secondRows.clear();
  run.span.reset();
  const bool refineText = !run.refineText.empty();
  std::optional<std::size_t> chosen;
  bool ambiguous = false;

  if (!run.refineColumn) {
    if (run.candidates.size() == 1) chosen = 0;
    // Several candidates get their own names as texts, by which they can be told apart.
    if (run.candidates.size() > 1) nameCandidates(run);
  } else if (!refineByRegions(run, chosen, ambiguous)) {
    return false;
  }

  if (!chosen) {
    if (run.candidates.size() <= 1) {
      info.refine = refineText ? ZEPH_FIND_ONE_UNCONFIRMED : ZEPH_FIND_ONE_UNREFINED;
      // A lone candidate that no region confirmed is accepted if the caller allows it, but the
      // refine code still says that it is unconfirmed or unrefined.
      if (info.singleCandidate && !run.candidates.empty()) chosen = 0;
    } else {
      info.refine = refineText ? ZEPH_FIND_MANY_UNCONFIRMED : ZEPH_FIND_MANY_UNREFINED;
    }
  } else {
    // An ambiguous match is still a success and gives the first one; just the code tells the
    // difference.
    info.refine = ambiguous ? ZEPH_FIND_AMBIGUOUS : ZEPH_FIND_UNIQUE;
  }
  if (!chosen) return false;
  run.chosen = run.candidates[*chosen];
  return true;
}

}  // namespace zeph
