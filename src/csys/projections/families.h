// What the files of this folder offer the dispatch and each other.
#pragma once

#include "csys/projections/dispatch.h"

namespace zeph {

// unprojected.cpp
extern const Projection kPlane, kLonLat;
// cylindrical.cpp
extern const Projection kCylEqualArea, kMercator, kMiller, kGall;
// conic.cpp
extern const Projection kConformalConic, kEquidistantConic, kAlbers;
// azimuthal.cpp
extern const Projection kPolarEqualArea, kPolarEquidistant, kStereographic;
// pseudo_cylindrical.cpp
extern const Projection kRobinson, kMollweide, kEckertIV, kEckertVI, kSinusoidal;
// transverse_mercator.cpp
extern const Projection kTransverseMercator, kRegionalTransverseMercator;
// oblique_mercator.cpp
extern const Projection kHotineOblique, kSwissOblique;
// complex_series.cpp
extern const Projection kComplexSeries;

// rect_sampling.cpp
extern const RectRoutines kCornerRects, kFourCornerRects, kPseudoCylRects, kTransverseRects, kComplexSeriesRects,
    kConicRects, kStereographicRects, kSwissRects;

}  // namespace zeph
