// Maps for tests and benchmarks: real ones from tab-separated files, or generated ones of a similar kind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zeph/types.h"

namespace zeph::test {

// Longitudes and latitudes in degrees. The last point repeats the first.
using DataRing = std::vector<ZephPointD>;

// An outer ring, then its holes.
using DataPolygon = std::vector<DataRing>;

struct DataFeature {
  std::string id;
  std::string name;  // UTF-8
  std::vector<DataPolygon> polygons;

  std::size_t pointCount() const;
  ZephRectD bounds() const;
  std::string wkt() const;
};

using MapData = std::vector<DataFeature>;

// Reads a header line and then rows of id, name and a MULTIPOLYGON in well-known text. Throws when it cannot.
MapData readMapData(const std::string& path);

// Valid regions that tile an area without gaps or overlaps and share their wavy borders point for point; every seventh
// has a lake. The same arguments give the same map. A region has about 4 x `pointsPerSide` points.
MapData generateMapData(const ZephRectD& area, int columns, int rows, int pointsPerSide);

enum class DataSet { CountriesCoarse, CountriesFine, UsStates, UsCounties };

// The set's file in `folder` or, when `folder` is empty, a generated map of about its extent and size.
MapData loadMapData(DataSet set, const std::string& folder);

}  // namespace zeph::test
