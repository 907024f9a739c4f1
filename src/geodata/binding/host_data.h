// Reading the host's rows through a map's callbacks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "csys/coord_sys.h"
#include "display/binding/bound_columns.h"
#include "zeph/binding.h"

namespace zeph {

struct LookupTable;
struct MapInstance;

// A row by its number or, for a dynamic column, by its keys.
struct HostRow {
  std::int32_t index = ZEPH_ROW_BY_KEY;
  const char* key = nullptr;
  const char* refineKey = nullptr;
};

enum class HostAnswer : std::uint8_t {
  Value,
  Skip,    // The row has none.
  End,     // There is no such row.
  Failed,  // An error has been pushed.
};

template <class T>
struct HostValue {
  explicit operator bool() const { return answer == HostAnswer::Value; }

  HostAnswer answer = HostAnswer::Value;
  T value{};
};

inline constexpr std::size_t kMaxHostText = 254;

HostValue<std::string> api_FetchSourceText(const MapInstance& map, const HostRow& row, BoundColumnId column);
HostValue<double> api_FetchSourceNumber(const MapInstance& map, const HostRow& row, BoundColumnId column);

// Where the points of the host's rows come from: two columns of coordinates, or a lookup table.
struct PointSource {
  BoundColumnId key = kNoBoundColumn;
  BoundColumnId x = kNoBoundColumn;
  BoundColumnId y = kNoBoundColumn;

  const LookupTable* lookup = nullptr;
  std::optional<BoundColumnId> name;  // Looked up through the search format. Without it, the key is, as it stands.
};

struct HostPoint {
  std::string key;
  PointD position{};  // In native coordinates.
};

// A row that lacks a value, or whose name is not found, is skipped.
HostValue<HostPoint> bind_FetchPoint(const MapInstance& map, std::int32_t row, const PointSource& source,
                                     const CoordSys& system);

}  // namespace zeph
