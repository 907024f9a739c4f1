/*
 * Runs an address find in stages: the text is looked up in the index of a column, the rows found
 * become candidate points, and one of them is chosen. A FindRun carries all state between the
 * stages. Its info must be in place before find_Prepare, which takes the locks and sets up index,
 * cursor and range fields. After that, find_UseAbbreviations may add a table, find_Step runs one
 * text, and find_Reset clears the run for the next. Each stage leaves a code in info, and their
 * sum is the score, negative when the find fails.
 */
#include "geodata/find/find.h"

#include <algorithm>

#include "frame/message.h"
#include "frame/text/strings.h"
#include "geodata/find/fuzzy_score.h"
#include "messages/geodata.h"
#include "tables/columns/table_column.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/table_record.h"

namespace zeph {

namespace {

constexpr int kFuzzyBack = 5;
constexpr int kFuzzyForward = 8;
// The least score that is accepted; 85 itself passes.
constexpr int kFuzzyThreshold = 85;
constexpr std::string_view kCrossing = "&&";

bool isNumericKind(ValueKind kind) {
  return kind == ValueKind::Decimal || kind == ValueKind::Integer || kind == ValueKind::SmallInt ||
         kind == ValueKind::Float;
}

// The base table and first stored column of the house-number ranges, when the table has them.
void chooseRangeFields(FindRun& run) {
  TableRecord& table = *run.table;
  TableDescriptor* base = tab_GetObjectDescriptor(table);
  // In a table with one base the ranges take the second to the fifth stored column, so at least
  // five are needed. When the objects belong to the second base, they are its first four.
  std::size_t first = 1;
  if (table.bases.size() >= 2 && table.objectTable == 2) {
    base = table.bases[1].get();
    first = 0;
  }
  const Message names[] = {msg::RangeFirstFrom, msg::RangeFirstTo, msg::RangeSecondFrom, msg::RangeSecondTo};
  if (!base || base->columnDefs.size() < first + std::size(names)) return;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const ColumnDef& def = base->columnDefs[first + i];
    const std::string_view prefix = res_GetString(names[i]);
    // The column name has to begin with the given text, in any case, and may go on after it. A
    // name shorter than that text does not qualify.
    if (!isNumericKind(def.type) || !str_EqualNoCaseN(def.name, prefix, prefix.size()) ||
        def.name.size() < prefix.size()) {
      return;
    }
  }
  // Set after all four columns have passed, so a partial match leaves the run without ranges and
  // it finds no house numbers.
  run.rangeTable = base;
  run.rangeField = first;
  run.info->streetRange = 1;
}

std::optional<std::string> columnText(TableRecord& table, std::size_t column, RowId row) {
  if (!cur_Fetch(table, RowMove::To, row)) return std::nullopt;
  const std::optional<Value> value = tab_EvalColumn(table.columns[column]);
  if (!value) return std::nullopt;
  // Copied into a string at once, because the trimmed view points into a temporary.
  return std::string(str_Trim(val_ToText(*value)));
}

// Leaves two things for later calls: the key in run.key, by which searchName steps through equal
// entries, and the resting place in the index, from which fuzzyNeighbour starts. No other search
// may come between.
std::optional<RowId> lookUp(FindRun& run, const std::string& text) {
  const TableColumn& column = run.table->columns[run.column];
  const Value value = val_FromField(text, column.type, static_cast<std::size_t>(std::max(column.width, 1)));
  run.key = key_InitForSearch(*run.search);
  if (!key_SetFromColumn(run.key, value, run.search->decimals)) return std::nullopt;
  return idx_SearchNext(*run.search, SearchStep::Find, &run.key);
}

// The best of the entries around where a failed lookup rested, when it is alike enough.
std::optional<RowId> fuzzyNeighbour(FindRun& run, const std::string& text) {
  // Entries that share a name are stepped over as one when the run is wide. The results are
  // ignored, so reaching the start of the index is no failure.
  for (int i = 0; i < kFuzzyBack; ++i) {
    (void)idx_SearchNext(*run.search, run.wide ? SearchStep::PreviousDistinct : SearchStep::Previous);
  }
  std::optional<RowId> best;
  int bestScore = -1;
  for (int i = 0; i < kFuzzyForward; ++i) {
    const std::optional<RowId> row = idx_SearchNext(*run.search, SearchStep::Next);
    if (!row) break;
    const std::optional<std::string> name = columnText(*run.table, run.column, *row);
    if (!name) continue;
    const int score = find_FuzzyScore(text, *name);
    // The first of equal scores wins. An entry whose name cannot be read still uses up one of the
    // steps.
    if (score > bestScore) {
      bestScore = score;
      best = row;
    }
  }
  return bestScore >= kFuzzyThreshold ? best : std::nullopt;
}

// Looks the text up, rewritten by the abbreviations if need be. Without `rows` it only says whether it is there.
bool searchName(FindRun& run, std::string& text, std::vector<RowId>* rows) {
  std::optional<RowId> hit = lookUp(run, text);
  // The text is changed in place, so after a second miss the fuzzy search compares the rewritten
  // form.
  if (!hit && run.abbreviations && find_RewriteAbbreviations(*run.abbreviations, text)) {
    run.info->abbreviationUsed = 1;
    hit = lookUp(run, text);
  }
  if (hit) {
    // The mark stays set for the whole step: if the first street of a crossing needed an
    // abbreviation, an exact hit on the second is reported as abbreviated too.
    run.info->result = run.info->abbreviationUsed ? ZEPH_FIND_ABBREVIATED : ZEPH_FIND_EXACT;
    if (!rows) return true;
    rows->clear();
    for (std::optional<RowId> row = hit; row; row = idx_SearchNext(*run.search, SearchStep::NextEqual, &run.key)) {
      rows->push_back(*row);
    }
    // Sorting brings equal rows together, as unique removes just neighbours.
    std::ranges::sort(*rows);
    rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
    return true;
  }
  if (rows && run.info->fuzzy) {
    if (const std::optional<RowId> near = fuzzyNeighbour(run, text)) {
      run.info->result = ZEPH_FIND_FUZZY;
      *rows = {*near};
      return true;
    }
  }
  return false;
}

// Whatever lies between the first and the last mark is dropped: "A && B && C" leaves "A" as the
// text and "C" as the second name.
void splitCrossing(FindRun& run) {
  const std::size_t first = run.text.find(kCrossing);
  if (first == std::string::npos) return;
  const std::size_t last = run.text.rfind(kCrossing);
  run.second = std::string(
      str_Truncate(str_TrimLeft(std::string_view(run.text).substr(last + kCrossing.size())), kMaxSecondName));
  // Comes after the second name is taken, since last is a position in the old text.
  run.text = std::string(str_TrimRight(std::string_view(run.text).substr(0, first)));
  run.intersection = 1;
}

bool firstStage(FindRun& run) {
  if (str_Trim(run.text).empty()) {
    run.info->result = ZEPH_FIND_EMPTY;
    return false;
  }
  splitCrossing(run);
  // Set before any search, because fuzzyNeighbour reads it, and after splitCrossing, which sets
  // intersection.
  run.wide = run.rangeTable || run.refineColumn || run.intersection;

  bool found = false;
  if (run.intersection) {
    found = searchName(run, run.text, &run.rows);
    if (found) {
      // 1 says that a crossing was asked for, 2 that its first street was found.
      run.intersection = 2;
      found = searchName(run, run.second, &run.secondRows);
    }
  } else {
    if (run.rangeTable && !run.hasHouse) {
      // The whole text is tried on a copy and leaves no mark, so that what the number leaves is looked up as typed
      // before the abbreviations rewrite it: a street stored as "PARK ROAD" is found from "12 PARK ROAD".
      std::string whole = run.text;
      // A street whose own name starts with a number is found whole here, and the number is then
      // not split off as a house.
      const bool isName = searchName(run, whole, nullptr);
      run.info->abbreviationUsed = 0;
      if (!isName) run.hasHouse = find_SplitHouseNumber(run.text, run.house);
    }
    found = searchName(run, run.text, &run.rows);
  }
  if (!found) {
    // Splitting off the house number may leave nothing to look up, which is reported as an empty
    // text.
    run.info->result = str_Trim(run.text).empty() ? ZEPH_FIND_EMPTY : ZEPH_FIND_NOT_FOUND;
    return false;
  }
  return true;
}

bool secondStage(FindRun& run) {
  return run.intersection ? find_Intersect(run) : find_CollectCandidates(run, run.rows);
}

}  // namespace

bool find_Prepare(FindRun& run, TableRecord& table, std::size_t column, TableRecord* refineTable,
                  std::optional<std::size_t> refineColumn) {
  // The lock comes first, ahead of any look at the columns.
  run.lock = TableLock(table);
  if (!run.lock || column >= table.columns.size()) return false;
  run.table = &table;
  run.column = column;
  run.search = idx_SearchStart(table, table.columns[column]);
  if (!run.search) return false;
  run.key = key_InitForSearch(*run.search);
  run.searchLock.emplace(*run.search);
  chooseRangeFields(run);
  if (!cur_BeginObjectScan(run.cursor, table)) return false;
  // A refining column that does not exist is ignored, and the find runs unrefined. Table and
  // column are set together, so later code tests just the column.
  if (refineTable && refineColumn && *refineColumn < refineTable->columns.size()) {
    run.refineLock = TableLock(*refineTable);
    if (!run.refineLock) return false;
    run.refineTable = refineTable;
    run.refineColumn = refineColumn;
  }
  return true;
}

void find_UseAbbreviations(FindRun& run, AbbreviationFile& file) {
  const std::optional<const AbbreviationTable*> table = file.table();
  // Without a file, the table and the loaded flag of the run stay as they were. A file that could
  // not be read gives a null table, which searchName skips.
  if (!table) return;
  run.abbreviations = *table;
  run.info->abbreviationsLoaded = *table ? 1 : 0;
}

bool find_Step(FindRun& run) {
  ZephFindInfo& info = *run.info;
  // Cleared first, so that stages not reached add 0 to the score.
  info.score = info.result = info.range = info.refine = 0;
  info.abbreviationUsed = 0;
  bool found = firstStage(run) && secondStage(run) && find_Choose(run);
  // Position and row are written on success; after a failure they keep their former values.
  if (found) {
    info.x = run.chosen->point.lonLat.x;
    info.y = run.chosen->point.lonLat.y;
    info.row = run.chosen->record;
  }
  info.score = info.result + info.range + info.refine;
  if (!found) info.score = -info.score;
  return found;
}

// Clears what one text left behind and keeps the locks, index, cursor, refining table and
// abbreviations. Without it, new candidates would be added to the old ones, and a house number
// from before would keep firstStage from splitting off the new one.
void find_Reset(FindRun& run) {
  run.hasHouse = false;
  run.house = 0;
  run.intersection = 0;
  run.wide = false;
  run.rows.clear();
  run.secondRows.clear();
  run.span.reset();
  run.candidates.clear();
  run.chosen.reset();
}

}  // namespace zeph
