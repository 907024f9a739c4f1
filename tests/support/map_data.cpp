/*
 * Fills MapData from a file or from sums of sines, so callers get the same structure either way.
 * loadMapData chooses: with a folder, readMapData runs one RowParser over the whole text; without
 * one, generateMapData builds a grid of regions. The generator works in units of cells, where
 * neighbours compute identical border points, and scales them to degrees last. It uses no random
 * numbers. What DataFeature::wkt writes, RowParser::multiPolygon can read.
 */
#include "support/map_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "support/temp_folder.h"

namespace zeph::test {
namespace {

class RowParser {
 public:
  explicit RowParser(std::string_view text) : rest_(text) {}

  bool atEnd() const { return rest_.empty(); }

  // Takes the field and drops its separator. Without a separator the field is all that is left,
  // and the min keeps remove_prefix within the text.
  std::string upTo(char separator) {
    const std::string_view field = rest_.substr(0, rest_.find(separator));
    rest_.remove_prefix(std::min(rest_.size(), field.size() + 1));
    return std::string(field);
  }

  std::vector<DataPolygon> multiPolygon() {
    expect("MULTIPOLYGON");
    const auto point = [&] { return ZephPointD{number(), number()}; };
    const auto ring = [&] { return list<ZephPointD>(point); };
    return list<DataPolygon>([&] { return list<DataRing>(ring); });
  }

 private:
  bool accept(std::string_view token) {
    while (rest_.starts_with(' ')) rest_.remove_prefix(1);
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  void expect(std::string_view token) {
    if (!accept(token)) reject();
  }

  [[noreturn]] void reject() const { throw std::runtime_error("bad map data at: " + std::string(rest_.substr(0, 40))); }

  double number() {
    // Matches nothing and is called for the spaces it skips, because from_chars does not skip any.
    accept("");
    double value = 0;
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    if (error != std::errc()) reject();
    rest_.remove_prefix(end - rest_.data());
    return value;
  }

  template <class Item, class Parse>
  std::vector<Item> list(Parse parse) {
    std::vector<Item> items;
    expect("(");
    // One item must follow the bracket, so an empty list throws and each polygon read has the
    // outer ring that bounds() needs.
    do items.push_back(parse());
    while (accept(","));
    expect(")");
    return items;
  }

  std::string_view rest_;
};

template <class Items, class Text>
std::string listText(const Items& items, Text text) {
  std::string joined;
  for (const auto& item : items) joined += (joined.empty() ? "" : ",") + text(item);
  return '(' + joined + ')';
}

std::string numberText(double value) {
  std::array<char, 32> text{};
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr};
}

// How far a grid line strays from straight, in cells. It is 0 at the corners, and leaves them at under 45 degrees, so
// that no two lines cross.
double waviness(double along, double line) {
  double sum = 0;
  for (int octave = 0; octave < 6; ++octave) {
    sum += std::sin(along * 7 * std::pow(2.3, octave) + line * (octave + 1.7)) / std::pow(1.7, octave);
  }
  // The amplitudes 1, 1/1.7 and so on add up to 2.33 at most, so a line strays by no more than
  // 0.09 x 2.33 = 0.21 cells, inside the margin of 0.25 that generateMapData leaves.
  return 0.09 * sum * std::abs(std::sin(along * std::numbers::pi));
}

// Counter-clockwise, in cells.
DataRing cellOutline(int column, int row, int steps) {
  DataRing ring;
  const auto add = [&](int i, int j) {
    const double x = column + static_cast<double>(i) / steps;
    const double y = row + static_cast<double>(j) / steps;
    // On the lower and upper sides only y moves, on the left and right only x, and at a corner
    // neither. The shift depends on the place in the whole grid, not on the cell, so both
    // neighbours get the same numbers for a shared side. The 0.5 gives column lines other waves
    // than row lines.
    ring.push_back({j % steps == 0 ? x : x + waviness(y, x + 0.5), i % steps == 0 ? y : y + waviness(x, y)});
  };
  // Each of the first three loops leaves its end corner to the next; the last runs to 0 and closes
  // the ring. With 15 steps that makes 3 x 15 + 16 = 61 points.
  for (int i = 0; i < steps; ++i) add(i, 0);
  for (int j = 0; j < steps; ++j) add(steps, j);
  for (int i = steps; i > 0; --i) add(i, steps);
  for (int j = steps; j >= 0; --j) add(0, j);
  return ring;
}

}  // namespace

std::size_t DataFeature::pointCount() const {
  std::size_t count = 0;
  for (const DataPolygon& polygon : polygons) {
    for (const DataRing& ring : polygon) count += ring.size();
  }
  return count;
}

ZephRectD DataFeature::bounds() const {
  ZephRectD box = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const DataPolygon& polygon : polygons) {
    // Holes lie inside the outer ring and cannot widen the box. A feature without polygons keeps
    // the inverted, infinite box.
    for (const ZephPointD p : polygon.front()) {
      box = {std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x), std::max(box.y2, p.y)};
    }
  }
  return box;
}

std::string DataFeature::wkt() const {
  const auto pointText = [](ZephPointD p) { return numberText(p.x) + ' ' + numberText(p.y); };
  const auto ringText = [&](const DataRing& ring) { return listText(ring, pointText); };
  return "MULTIPOLYGON" + listText(polygons, [&](const DataPolygon& polygon) { return listText(polygon, ringText); });
}

MapData readMapData(const std::string& path) {
  const std::string text = readFile(path);
  RowParser parser(text);
  MapData map;
  // The first call drops the header, the later ones whatever follows a shape on its line, such as
  // a carriage return.
  for (parser.upTo('\n'); !parser.atEnd(); parser.upTo('\n')) {
    map.push_back({parser.upTo('\t'), parser.upTo('\t'), parser.multiPolygon()});
  }
  return map;
}

MapData generateMapData(const ZephRectD& area, int columns, int rows, int pointsPerSide) {
  MapData map;
  for (int cell = 0; cell < columns * rows; ++cell) {
    const int column = cell % columns;
    const int row = cell / columns;
    DataPolygon polygon = {cellOutline(column, row, pointsPerSide)};
    if (cell % 7 == 6) {
      const double x = column + 0.5;
      const double y = row + 0.5;
      // Clockwise, against the outer ring. The lake stays 0.35 cells from the straight sides,
      // beyond the 0.21 that waves can reach.
      polygon.push_back({{x - 0.15, y}, {x, y + 0.15}, {x + 0.15, y}, {x, y - 0.15}, {x - 0.15, y}});
    }
    // A quarter of a cell all round leaves room for the outermost waves.
    for (DataRing& ring : polygon) {
      for (ZephPointD& p : ring) {
        p = {area.x1 + (p.x + 0.25) / (columns + 0.5) * (area.x2 - area.x1),
             area.y1 + (p.y + 0.25) / (rows + 0.5) * (area.y2 - area.y1)};
      }
    }
    const std::string id = std::to_string(cell + 1);
    map.push_back({id, "Region " + id, {std::move(polygon)}});
  }
  return map;
}

MapData loadMapData(DataSet set, const std::string& folder) {
  constexpr ZephRectD kWorld = {-180, -70, 180, 80};
  constexpr ZephRectD kUnitedStates = {-125, 25, -67, 49};
  struct Source {
    const char* file;
    ZephRectD area;
    int columns, rows, pointsPerSide;
  };
  constexpr std::array<Source, 4> kSources = {{
      {"countries-coarse.tsv", kWorld, 18, 10, 15},
      {"countries-fine.tsv", kWorld, 21, 12, 530},
      {"us-states.tsv", kUnitedStates, 8, 7, 64},
      {"us-counties.tsv", kUnitedStates, 85, 38, 5},
  }};
  // The enum value is the index, so the sources must stay in the order of DataSet; at() throws for
  // a value beyond them.
  const Source& source = kSources.at(static_cast<std::size_t>(set));
  if (!folder.empty()) return readMapData(folder + '/' + source.file);
  return generateMapData(source.area, source.columns, source.rows, source.pointsPerSide);
}

}  // namespace zeph::test
