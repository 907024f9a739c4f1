/* Coordinate systems, datums and ellipsoids.
 *
 * These records are compared byte for byte. Clear one before filling it in, and leave its
 * reserved fields zero. Angles are in degrees unless a field says otherwise. */
#ifndef ZEPH_COORDSYS_H
#define ZEPH_COORDSYS_H

#include "zeph/types.h"

/* Projection numbers, each with its parameters in order. "lon" and "lat" are the origin, "k" is
 * the scale factor (0 means 1), and the false easting and northing "fe" and "fn" are in the
 * system's units. Any other number behaves as ZEPH_PROJ_LONLAT. */
enum {
  ZEPH_PROJ_PLANE = 0, /* not on the earth */
  ZEPH_PROJ_LONLAT = 1,
  ZEPH_PROJ_CYLINDRICAL_EQUAL_AREA = 2,   /* lon, latitude of true scale */
  ZEPH_PROJ_CONFORMAL_CONIC = 3,          /* lon, lat, two standard parallels, fe, fn */
  ZEPH_PROJ_POLAR_EQUAL_AREA = 4,         /* lon, lat (above 0: north), angular radius */
  ZEPH_PROJ_POLAR_EQUIDISTANT = 5,        /* lon, lat (above 0: north), angular radius */
  ZEPH_PROJ_EQUIDISTANT_CONIC = 6,        /* lon, lat, two standard parallels, fe, fn */
  ZEPH_PROJ_HOTINE_OBLIQUE = 7,           /* lon, lat, azimuth, k, fe, fn */
  ZEPH_PROJ_TRANSVERSE_MERCATOR = 8,      /* lon, lat, k, fe, fn */
  ZEPH_PROJ_ALBERS = 9,                   /* lon, lat, two standard parallels, fe, fn */
  ZEPH_PROJ_MERCATOR = 10,                /* lon */
  ZEPH_PROJ_MILLER = 11,                  /* lon */
  ZEPH_PROJ_ROBINSON = 12,                /* lon */
  ZEPH_PROJ_MOLLWEIDE = 13,               /* lon */
  ZEPH_PROJ_ECKERT_IV = 14,               /* lon */
  ZEPH_PROJ_ECKERT_VI = 15,               /* lon */
  ZEPH_PROJ_SINUSOIDAL = 16,              /* lon */
  ZEPH_PROJ_GALL = 17,                    /* lon */
  ZEPH_PROJ_NEW_ZEALAND = 18,             /* lon, lat, fe, fn */
  ZEPH_PROJ_CONFORMAL_CONIC_BELGIUM = 19, /* lon, lat, two standard parallels, fe, fn */
  ZEPH_PROJ_STEREOGRAPHIC = 20,           /* lon, lat, k, fe, fn */
  ZEPH_PROJ_TRANSVERSE_JUTLAND = 21,      /* lon, lat, k, fe, fn */
  ZEPH_PROJ_TRANSVERSE_ZEALAND = 22,      /* lon, lat, k, fe, fn */
  ZEPH_PROJ_TRANSVERSE_BORNHOLM = 23,     /* lon, lat, k, fe, fn */
  ZEPH_PROJ_TRANSVERSE_SIMILARITY = 24,   /* lon, lat, k, fe, fn */
  ZEPH_PROJ_SWISS_OBLIQUE = 25,           /* lon, lat, fe, fn */
  ZEPH_PROJ_COUNT = 26
};

/* Axis codes: the directions in which x and y grow. Any other code reverses both axes. */
enum { ZEPH_AXES_RIGHT_UP = 1, ZEPH_AXES_LEFT_UP = 2, ZEPH_AXES_LEFT_DOWN = 3, ZEPH_AXES_RIGHT_DOWN = 4 };

/* Datums are numbered 0 to 114 and 1000 to 1003. */
enum {
  ZEPH_DATUM_NONE = 0,           /* coordinates that are never shifted */
  ZEPH_DATUM_DEFAULT = 104,      /* WGS 84 */
  ZEPH_DATUM_CUSTOM_SHIFT = 999, /* in a clause: an ellipsoid and a translation follow */
  ZEPH_DATUM_CUSTOM_FULL = 9999  /* in a clause: every field of ZephDatumInfo follows */
};

/* Ellipsoids are numbered 0 to 48. */
enum {
  ZEPH_ELLIPSOID_DEFAULT = 28, /* WGS 84; stands in for an invalid number */
  ZEPH_ELLIPSOID_NO_DATUM = 29 /* the same figure, marking a system without a datum */
};

/* A datum: an ellipsoid and the shift from it to WGS 84. */
typedef struct ZephDatumInfo {
  uint8_t ellipsoid;
  uint8_t reserved[7];
  double dx, dy, dz; /* metres */
  double rx, ry, rz; /* arc seconds */
  double scale;      /* parts per million */
  double primeMeridian;
} ZephDatumInfo;

typedef struct ZephEllipsoidInfo {
  double semiMajorAxis; /* metres */
  double eccentricitySquared;
  double flattening;
} ZephEllipsoidInfo;

/* x' = a x + b y + c, y' = d x + e y + f */
typedef struct ZephAffine {
  double a, b, c, d, e, f;
} ZephAffine;

typedef struct ZephAffinePair {
  ZephAffine inverse;
  ZephAffine forward;
} ZephAffinePair;

/* What a plane system has in place of a datum. */
typedef struct ZephPlaneInfo {
  uint16_t keepAspect; /* 0: a view is stretched to its device rectangle */
  int8_t displayAxisCode;
  uint8_t reserved;
  uint16_t units;
  int8_t axisCode;
  uint8_t reservedTail[65];
} ZephPlaneInfo;

enum { ZEPH_AFFINE_APPLIES = 1 }; /* in ZephCSysParamBlock.affineFlags */

/* Everything but the projection number that defines a coordinate system. */
typedef struct ZephCSysParamBlock {
  union {
    ZephDatumInfo datum;
    ZephPlaneInfo plane; /* ZEPH_PROJ_PLANE only */
  } surface;
  uint16_t units;        /* of projected coordinates, before the affine */
  int8_t lonLatAxisCode; /* ZEPH_PROJ_LONLAT only: the display axis code */
  uint8_t reserved[5];
  double values[6];      /* the projection's parameters; ZEPH_PROJ_LONLAT: a reference latitude */
  ZephAffinePair affine; /* forward: from `units` to `affineUnits` */
  uint32_t affineFlags;
  uint16_t affineUnits;
  uint8_t reservedTail[2];
} ZephCSysParamBlock;

/* A coordinate system as a host describes it. */
#pragma pack(push, 4)
typedef struct ZephCSysParms {
  uint16_t projection;
  uint8_t reserved[6];
  ZephCSysParamBlock params;
  ZephRectD bounds;   /* the coordinates that can be stored */
  uint32_t hasBounds; /* 0: the projection's default bounds apply */
} ZephCSysParms;
#pragma pack(pop)

/* Bits of ZephCoordSys.flags. */
enum { ZEPH_CSYS_DISPLAY = 1, ZEPH_CSYS_ADJUSTED = 2, ZEPH_CSYS_NO_DATUM = 4 };

/* A coordinate system as the library builds it. A host copies it whole and never edits it. */
typedef struct ZephCoordSys {
  uint16_t projection;
  uint8_t reserved[6];
  ZephCSysParamBlock params;
  double constants[14]; /* private to the projection */
  ZephEllipsoidInfo ellipsoid;

  /* Stored coordinates are native coordinates times scale plus offset. */
  ZephPointD scale;
  ZephPointD offset;

  /* Where the image of a rectangle can bulge beyond its corners. */
  double centralLongitude;
  double longitudeSpan;
  double centralX; /* of (centralLongitude, 0) */
  double spanY;    /* of (centralLongitude + longitudeSpan, 0) */

  /* Display systems: the native point at the device origin and the signed extent in view. */
  ZephPointD viewOrigin;
  ZephPointD viewSize;

  ZephAffinePair adjustment; /* forward: from projected to native coordinates */

  /* Display systems: the left and bottom of the device rectangle, its signed extent from there
   * (never 0), and the largest factors whose products with that extent fit in 30 bits. */
  ZephPoint32 deviceOrigin;
  ZephPoint32 deviceSize;
  ZephPoint32 guard;

  uint32_t reservedWords[5];
  uint32_t flags;
} ZephCoordSys;

#endif
