/*
 * Connects a projection number to its table of routines and uses that table to complete a new
 * coordinate system. Setup settles the central longitude first, then lets the projection derive
 * its constants, and last projects two points on the equator to record reference coordinates. That
 * order matters, since each step reads what the one before it stored in the system.
 */
#include "csys/projections/dispatch.h"

#include "csys/angles.h"
#include "csys/projections/families.h"

namespace zeph {

const Projection& proj_Dispatch(int number) {
  switch (number) {
    case ZEPH_PROJ_PLANE: return kPlane;
    case ZEPH_PROJ_CYLINDRICAL_EQUAL_AREA: return kCylEqualArea;
    case ZEPH_PROJ_MERCATOR: return kMercator;
    case ZEPH_PROJ_MILLER: return kMiller;
    case ZEPH_PROJ_GALL: return kGall;
    case ZEPH_PROJ_CONFORMAL_CONIC:
    // Both numbers share one table; the conic's setup looks at csys.projection again to pick the
    // rotation.
    case ZEPH_PROJ_CONFORMAL_CONIC_BELGIUM: return kConformalConic;
    case ZEPH_PROJ_EQUIDISTANT_CONIC: return kEquidistantConic;
    case ZEPH_PROJ_ALBERS: return kAlbers;
    case ZEPH_PROJ_POLAR_EQUAL_AREA: return kPolarEqualArea;
    case ZEPH_PROJ_POLAR_EQUIDISTANT: return kPolarEquidistant;
    case ZEPH_PROJ_STEREOGRAPHIC: return kStereographic;
    case ZEPH_PROJ_ROBINSON: return kRobinson;
    case ZEPH_PROJ_MOLLWEIDE: return kMollweide;
    case ZEPH_PROJ_ECKERT_IV: return kEckertIV;
    case ZEPH_PROJ_ECKERT_VI: return kEckertVI;
    case ZEPH_PROJ_SINUSOIDAL: return kSinusoidal;
    case ZEPH_PROJ_TRANSVERSE_MERCATOR:
    case ZEPH_PROJ_TRANSVERSE_SIMILARITY: return kTransverseMercator;
    case ZEPH_PROJ_TRANSVERSE_JUTLAND:
    case ZEPH_PROJ_TRANSVERSE_ZEALAND:
    case ZEPH_PROJ_TRANSVERSE_BORNHOLM: return kRegionalTransverseMercator;
    case ZEPH_PROJ_HOTINE_OBLIQUE: return kHotineOblique;
    case ZEPH_PROJ_SWISS_OBLIQUE: return kSwissOblique;
    case ZEPH_PROJ_NEW_ZEALAND: return kComplexSeries;
    default: return kLonLat;
  }
}

void proj_Setup(CoordSys& csys) {
  const Projection& projection = proj_Dispatch(csys.projection);
  // Must precede setup, where the formulas read the central longitude as their origin. Without
  // parameters the value already in the system is kept.
  if (projection.paramCount > 0) csys.centralLongitude = csys_ClampLonLat({csys.params.values[0], 0}).x;
  projection.setup(csys);

  // Made after setup because some projections change longitudeSpan there.
  std::array<PointD, 2> marks = {{{csys.centralLongitude, 0}, {csys.centralLongitude + csys.longitudeSpan, 0}}};
  projection.forward(marks, csys);
  csys.centralX = marks[0].x;
  csys.spanY = marks[1].y;
}

}  // namespace zeph
