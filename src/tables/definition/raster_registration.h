// What the definition of a raster table says about its image.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "csys/coord_sys.h"

namespace zeph {

class ParserState;
struct RasterImage;

struct RasterControlPoint {
  PointD written{};  // In the registration's units.
  PointD map{};      // In those of the coordinate system.
  PointD lonLat{};
  Point32 pixel{};
  std::string label;
};

inline constexpr int kNeutralDisplayValue = 50;

struct RasterRegistration {
  std::vector<RasterControlPoint> points;
  Rect32 pixelBounds = kEmptyRect32;  // Of the points.
  DistanceUnit units = DistanceUnit::Degree;
  CoordSys coordSys{};
  bool fitted = false;  // The points gave an affine, and the system's native coordinates are the image's pixels.

  std::int32_t width = 0;
  std::int32_t height = 0;
  PointD resolution{};
  std::array<std::int16_t, 2> buttons = {1, 2};

  // The raster styles 1 to 5.
  std::array<int, 2> displayValues = {kNeutralDisplayValue, kNeutralDisplayValue};  // 0 to 100.
  bool styleSwitch = false;
  bool displayMode = false;
  bool transparent = false;
  std::int32_t transparentColour = 0;

  std::shared_ptr<RasterImage> image;  // Put here by ras_OpenTable.
};

// Reads what follows the type name: the control points, the coordinate system, its options and the styles.
std::shared_ptr<RasterRegistration> parse_RasterRegistration(ParserState& parser);

// The lines that would be read back as the registration.
std::string tab_FormatRasterRegistration(const RasterRegistration& registration);

}  // namespace zeph
