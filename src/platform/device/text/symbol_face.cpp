// Reads resources/symbol_face.txt, which describes its own format.
#include "platform/device/text/symbol_face.h"

#include <cmath>
#include <locale>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace zeph {
namespace {

constexpr std::string_view kFace =
#include "symbol_face.inc"
    ;

constexpr double kCellUnits = 100;
constexpr char32_t kLastBlank = 32;
constexpr char32_t kPlaceholder = 0;
constexpr int kCircleControlPoints = 16;

// Corners that alternate between two distances from the centre, starting at the top.
std::vector<GlyphPoint> radialCorners(GlyphPoint centre, int count, double evenRadius, double oddRadius) {
  std::vector<GlyphPoint> corners;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    const double radius = i % 2 == 0 ? evenRadius : oddRadius;
    corners.push_back({centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)});
  }
  return corners;
}

void addShape(Outline& outline, Outline::Role role, std::string_view shape, const std::vector<double>& n) {
  auto kind = Outline::Corners::Sharp;
  std::vector<GlyphPoint> corners;
  if (shape == "circle") {
    // Set outside the circle so that the middles of the polygon's sides, not its corners, lie at
    // the given radius: 10 becomes about 10.2.
    const double radius = n.at(2) / std::cos(std::numbers::pi / kCircleControlPoints);
    // n.at(2) has thrown by now if fewer than three numbers were given, so the plain indexing is
    // within bounds. y is negated because outlines count it downward.
    corners = radialCorners({n[0], -n[1]}, kCircleControlPoints, radius, radius);
    kind = Outline::Corners::Rounded;
  } else if (shape == "regular") {
    corners = radialCorners({}, static_cast<int>(n.at(0)), n.at(1), n.at(1));
  } else if (shape == "star") {
    // A star of 5 points has 10 corners, with the two radii taking turns.
    corners = radialCorners({}, 2 * static_cast<int>(n.at(0)), n.at(1), n.at(2));
  } else {
    for (std::size_t i = 0; i < n.size(); i += 2) corners.push_back({n[i], -n.at(i + 1)});
  }
  outline.addContour(std::move(corners), kind, role);
}

std::optional<Outline> readSymbol(char32_t character) {
  // The newline before and the space after make the number match whole, so 33 is not found in 330.
  const std::size_t start = kFace.find("\nsymbol " + std::to_string(character) + ' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::istringstream words(std::string(kFace.substr(kFace.find('\n', start + 1))));
  words.imbue(std::locale::classic());

  Outline outline;
  std::string role;
  std::string shape;
  while (words >> role >> shape && role != "symbol") {
    std::vector<double> numbers;
    for (double number = 0; words >> number;) numbers.push_back(number);
    // Reading numbers ends by failing on the next word, which would also end the outer loop unless
    // the state were cleared. At the end of the text the next role cannot be read, and the loop
    // stops there.
    words.clear();
    addShape(outline, role == "hole" ? Outline::Role::Hole : Outline::Role::Ink, shape, numbers);
  }
  return outline;
}

}  // namespace

Outline dev_SymbolOutline(char32_t character, double cellSize) {
  if (character <= kLastBlank) return {};
  std::optional<Outline> outline = readSymbol(character);
  if (!outline) outline = readSymbol(kPlaceholder);
  const double scale = cellSize / kCellUnits;
  // value() throws if the face has no placeholder either. A cell of 20 pixels scales the 100 units
  // by 0.2.
  outline.value().transform({.xx = scale, .yy = scale});
  return *outline;
}

}  // namespace zeph
