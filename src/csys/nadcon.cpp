#include "csys/nadcon.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "csys/angles.h"
#include "frame/errors.h"
#include "frame/files/file.h"
#include "frame/files/path.h"
#include "messages/csys.h"
#include "messages/files.h"

namespace zeph {
namespace {

// Where areas overlap, the first one wins.
constexpr std::string_view kAreaNames[] = {"conus", "hawaii", "prvi", "stlrnc", "stgeorge", "stpaul", "alaska"};

constexpr std::int64_t kLayoutPosition = 64;  // after the identification text
constexpr std::int64_t kValueSize = 4;

using LayoutBytes = std::array<std::uint8_t, 32>;

struct NadconArea {
  File longitudes;
  File latitudes;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  RectD bounds = {};
  PointD cellSize = {};
};

// a + b x + c y + d x y over the unit square.
struct Bilinear {
  double a, b, c, d;

  double at(PointD p) const { return a + b * p.x + c * p.y + d * p.x * p.y; }
};

// The shifts within one cell, in seconds of arc.
struct Cell {
  Point32 index;  // column and row of the south-west node, from 0
  Bilinear west;
  Bilinear north;
};

// One area at a time has its files open.
struct OpenArea {
  const NadconArea* area;
  OpenFile longitudes;
  OpenFile latitudes;
  std::optional<Cell> lastCell;
};

struct NadconGridSet {
  std::vector<NadconArea> areas;
  std::optional<OpenArea> current;
};

std::unique_ptr<NadconGridSet> gridSet;

File registerGridFile(const std::string& name, std::string_view folder) {
  const auto path = folder.empty() ? path_FindBesideLibrary(name) : path_ResolveRelative(name, folder);
  if (path) return file_RegisterUnique(*path, FileType::Any);
  err_Push(Severity::Error, msg::FileNotFound, name);
  return {};
}

std::optional<OpenArea> nadcon_OpenArea(const NadconArea& area) {
  OpenFile longitudes(area.longitudes, FileMode::Read);
  if (!longitudes) return std::nullopt;
  OpenFile latitudes(area.latitudes, FileMode::Read);
  if (!latitudes) return std::nullopt;
  return OpenArea{&area, std::move(longitudes), std::move(latitudes)};
}

// False unless the layout has at least one cell and every node lies at a position a file can have.
bool decodeLayout(ByteReader in, NadconArea& area) {
  area.columns = in.i32();
  area.rows = in.i32();
  in.skip(sizeof(std::int32_t));  // the count of layers, which is always one
  const double west = in.f32();
  const double dx = in.f32();
  const double south = in.f32();
  const double dy = in.f32();
  area.bounds = {west, south, (area.columns - 1.0) * dx + west, (area.rows - 1.0) * dy + south};
  area.cellSize = {std::abs(dx), std::abs(dy)};
  return area.columns > 1 && area.rows > 1 && (area.columns + 1.0) * (area.rows + 1.0) * kValueSize <= kMaxFileSize &&
         std::isfinite(area.bounds.x2 + area.bounds.y2);
}

bool nadcon_ReadHeaders(NadconArea& area) {
  const auto open = nadcon_OpenArea(area);
  if (!open) return false;
  LayoutBytes first;
  LayoutBytes second;
  if (!file_ReadAt(area.longitudes, kLayoutPosition, first) || !file_ReadAt(area.latitudes, kLayoutPosition, second) ||
      first != second || !decodeLayout(ByteReader(first), area)) {
    return fail(msg::DamagedGridFile, file_GetFileName(area.longitudes), file_GetFileName(area.latitudes));
  }
  return true;
}

bool nadcon_InArea(PointD p, const NadconArea& area) {
  return area.bounds.x1 < p.x && p.x < area.bounds.x2 && area.bounds.y1 < p.y && p.y < area.bounds.y2;
}

// Makes the area that holds the point the open one.
OpenArea* nadcon_Locate(NadconGridSet& set, PointD p) {
  const auto area =
      std::find_if(set.areas.begin(), set.areas.end(), [p](const NadconArea& a) { return nadcon_InArea(p, a); });
  if (area == set.areas.end()) return nullptr;
  if (!set.current || set.current->area != &*area) set.current = nadcon_OpenArea(*area);
  return set.current ? &*set.current : nullptr;
}

std::optional<Bilinear> readCell(FileHandle file, const NadconArea& area, Point32 index) {
  // The header takes the place of a row, and each row begins with its number.
  const std::int64_t rowSize = (area.columns + std::int64_t{1}) * kValueSize;
  const std::int64_t position = rowSize * (index.y + 1) + kValueSize * (index.x + 1);
  constexpr std::int64_t kCorners = 4;
  std::array<std::uint8_t, kCorners * kValueSize> bytes;
  if (!file_ReadAt(file, position, std::span(bytes).first(2 * kValueSize)) ||
      !file_ReadAt(file, position + rowSize, std::span(bytes).last(2 * kValueSize)))
    return std::nullopt;

  ByteReader in(bytes);
  const double southWest = in.f32();
  const double southEast = in.f32();
  const double northWest = in.f32();
  const double northEast = in.f32();
  const double twist = northEast - southEast - northWest + southWest;
  if (!std::isfinite(twist)) return std::nullopt;
  return Bilinear{southWest, southEast - southWest, northWest - southWest, twist};
}

const Cell* cellAt(OpenArea& open, Point32 index) {
  if (!open.lastCell || open.lastCell->index != index) {
    const auto west = readCell(open.area->longitudes, *open.area, index);
    const auto north = readCell(open.area->latitudes, *open.area, index);
    if (!west || !north) return nullptr;
    open.lastCell = {index, *west, *north};
  }
  return &*open.lastCell;
}

}  // namespace

bool nadcon_Init(std::string_view folder) {
  nadcon_Free();
  auto set = std::make_unique<NadconGridSet>();
  for (const std::string_view name : kAreaNames) {
    NadconArea& area = set->areas.emplace_back();
    area.longitudes = registerGridFile(std::string(name) + ".los", folder);
    if (!area.longitudes) return false;
    area.latitudes = registerGridFile(std::string(name) + ".las", folder);
    if (!area.latitudes || !nadcon_ReadHeaders(area)) return false;
  }
  gridSet = std::move(set);
  return true;
}

void nadcon_Free() { gridSet.reset(); }

bool nadcon_IsLoaded() { return gridSet != nullptr; }

std::optional<PointD> nadcon_Forward(PointD nad27) {
  // The grids count longitudes west of Greenwich negative, and go no further east.
  const PointD p = {nad27.x > 0 ? nad27.x - kDegreesPerTurn : nad27.x, nad27.y};
  OpenArea* open = gridSet ? nadcon_Locate(*gridSet, p) : nullptr;
  if (open == nullptr) return std::nullopt;

  const NadconArea& area = *open->area;
  const PointD grid = {(p.x - area.bounds.x1) / area.cellSize.x, (p.y - area.bounds.y1) / area.cellSize.y};
  // Rounding can put a point on the last node.
  const Point32 index = {static_cast<std::int32_t>(clampNumber(grid.x, 0, area.columns - 2)),
                         static_cast<std::int32_t>(clampNumber(grid.y, 0, area.rows - 2))};
  const Cell* cell = cellAt(*open, index);
  if (cell == nullptr) return std::nullopt;

  const PointD fraction = rect_VecDiffD(grid, rect_Point32ToD(index));
  // The grids hold their shifts in seconds of arc, the longitude's positive to the west.
  return PointD{nad27.x - cell->west.at(fraction) / kSecondsPerDegree,
                nad27.y + cell->north.at(fraction) / kSecondsPerDegree};
}

std::optional<PointD> nadcon_Inverse(PointD nad83) {
  constexpr int kMaxRounds = 10;
  constexpr double kTolerance = 1e-9;
  PointD guess = nad83;
  for (int round = 0; round < kMaxRounds; ++round) {
    const auto reached = nadcon_Forward(guess);
    if (!reached) break;
    const PointD miss = rect_VecDiffD(nad83, *reached);
    const bool offX = std::abs(miss.x) > kTolerance;
    const bool offY = std::abs(miss.y) > kTolerance;
    if (!offX && !offY) return guess;
    if (offX) guess.x += miss.x;
    if (offY) guess.y += miss.y;
  }
  return std::nullopt;
}

}  // namespace zeph
