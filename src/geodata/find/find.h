// The address and name find: from a typed text to a point, with codes that say how it was found.
//
//   FindRun run = ...;            // filled by find_Prepare
//   find_Step(run);               // one find, from the text to the chosen candidate
//   find_Reset(run);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "csys/spaces.h"
#include "geodata/find/abbreviations.h"
#include "tables/cursors/object_cursor.h"
#include "tables/registry/locks.h"
#include "tables/search/index_search.h"
#include "zeph/find.h"

namespace zeph {

struct TableColumn;
struct TableDescriptor;

struct FindCandidate {
  DatumPoint point;
  RowId record = 0;  // Of the object's base table.
  std::string text;
  bool nearMatch = false;
};

// The two house-number ranges of a street segment, each given by its ends in either order.
struct HouseRanges {
  std::int64_t first[2] = {0, 0};
  std::int64_t second[2] = {0, 0};
};

struct FindRun {
  ZephFindInfo* info = nullptr;  // The host's record, which takes the switches and the outcome.

  TableLock lock;
  TableRecord* table = nullptr;
  std::size_t column = 0;
  std::optional<SearchState> search;
  std::optional<SearchLock> searchLock;
  KeyValue key;
  ObjectCursor cursor;

  // The base table and its first stored column of the four house-number ranges, in street-range mode.
  TableDescriptor* rangeTable = nullptr;
  std::size_t rangeField = 0;

  TableLock refineLock;
  TableRecord* refineTable = nullptr;
  std::optional<std::size_t> refineColumn;

  const AbbreviationTable* abbreviations = nullptr;  // When loaded and switched on.

  std::string text;
  std::string second;
  std::string refineText;

  // The work of one find.
  bool hasHouse = false;
  std::int64_t house = 0;
  int intersection = 0;  // 1 while the first street is searched, 2 for the second.
  bool wide = false;
  std::vector<RowId> rows, secondRows;
  std::optional<std::pair<std::int64_t, std::int64_t>> span;
  std::vector<FindCandidate> candidates;
  std::optional<FindCandidate> chosen;
};

// The highest house number that a text or a range gives; greater ones count as this one.
inline constexpr std::int64_t kMaxHouseNumber = 999'999'999;

// The longest second street of a crossing.
inline constexpr std::size_t kMaxSecondName = 127;

// Takes the locks, the index search over the column and the object cursor, and decides whether the table has house
// number ranges. False, with the engine's messages, when the table cannot be searched.
[[nodiscard]] bool find_Prepare(FindRun& run, TableRecord& table, std::size_t column, TableRecord* refineTable,
                                std::optional<std::size_t> refineColumn);

// Takes the file's abbreviations for the find, and sets the record's flag to whether they could be read. While there
// is no file the find goes without, and the flag says what it said before.
void find_UseAbbreviations(FindRun& run, AbbreviationFile& file);

// One find, filling the record's point, row, codes and score. True when a point was found.
bool find_Step(FindRun& run);

// Forgets what the last find collected.
void find_Reset(FindRun& run);

// The later stages of a step: collect the candidates among the rows found (or cross two streets for them), then choose
// among them. Each is true while a candidate stands, and otherwise sets the record's codes.
bool find_CollectCandidates(FindRun& run, const std::vector<RowId>& rows);
bool find_Intersect(FindRun& run);
bool find_Choose(FindRun& run);

// Splits a leading house number ("12 Main St", "12A Main St", "12-14 Main St") off the text. False, changing
// nothing, when there is none or nothing would remain.
bool find_SplitHouseNumber(std::string& text, std::int64_t& number);

// The side of the street on which a number lies: 1 in the first range with the parity of both its ends, 2 likewise in
// the second (which wins), else 0.
int find_HouseSide(std::int64_t number, const HouseRanges& ranges);
bool find_InRange(std::int64_t number, const std::int64_t (&range)[2]);

// Where along a street segment a house lies, 10 metres to its side; the reference point on side 0 and for objects
// other than lines and polylines.
Point32 find_PlaceHouse(const MapObject& object, std::int64_t number, const HouseRanges& ranges, const CoordSys& csys);

// The percentage of the way along the segment from its first point.
int find_HousePercentage(std::int64_t number, const HouseRanges& ranges, int side);

}  // namespace zeph
