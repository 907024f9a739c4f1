/* Geosets: map documents that list tables with their display and label settings.
 *
 * The library only reads and writes them. To show one, open the table of each entry, add it as a layer so that the
 * first entry is on top, and apply the settings whose "has" flag is set (examples/ does this).
 *
 * Creating, loading, saving and adding make the default error store current. A null geoset is passed over without a
 * message. */
#ifndef ZEPH_GEOSETS_H
#define ZEPH_GEOSETS_H

#include "zeph/coordsys.h"
#include "zeph/styles.h"
#include "zeph/types.h"

typedef struct ZephGeosetOpaque* ZephGeoset;

enum {
  ZEPH_GEOSET_TEXT_SIZE = 256,
  ZEPH_GEOSET_NO_PROJECTION = 65535,
  ZEPH_GEOSET_UNSET = -1 /* a label number that the file did not give */
};

/* Saving takes every zoom to be in miles and writes it in `mapUnit`; loading does not convert it back. */
typedef struct ZephGeosetInfo {
  char name[ZEPH_GEOSET_TEXT_SIZE];
  ZephCSysParms projection; /* its bounds are not stored; ZEPH_GEOSET_NO_PROJECTION in a new geoset */
  uint8_t reserved[4];
  ZephRectD bounds;
  ZephPointD centre;
  double zoom;
  uint16_t autoLayer;
  int16_t mapUnit; /* ZEPH_UNIT_... */
  uint8_t reservedTail[4];
} ZephGeosetInfo;

typedef struct ZephGeosetLayer {
  char file[ZEPH_GEOSET_TEXT_SIZE]; /* the table; no two entries that are added have the same, ignoring case */
  uint16_t visible;
  uint16_t hasZoomRange;
  uint16_t autoLabel;
  uint8_t reserved[2];
  double zoomMinimum, zoomMaximum;

  uint16_t hasStyles; /* they override the table's own. Saving then writes all five, whatever their flags. */
  uint8_t reservedStyles[2];
  uint16_t hasBrush;
  ZephBrush brush;
  uint16_t hasPen;
  ZephPen pen; /* for the borders of regions */
  uint16_t hasLinePen;
  ZephPen linePen;
  uint16_t hasFont;
  ZephFont font;
  uint16_t hasSymbol;
  ZephSymbol symbol;

  uint16_t hasLabelZoomRange;
  uint8_t reservedLabels[6];
  double labelZoomMinimum, labelZoomMaximum;
  uint16_t hasLabelFont;
  ZephFont labelFont;

  uint16_t selectable;
  uint16_t duplicateLabels;
  uint16_t overlapLabels;
  uint16_t parallelLabels;
  int16_t maxLabels; /* these four may be ZEPH_GEOSET_UNSET */
  int16_t labelLineType;
  int16_t labelOffset;
  int16_t labelPosition;
  uint16_t drawLabelsAfter;
  uint8_t reservedTail[2];
} ZephGeosetLayer;

/* The place of a walk over the entries. Its fields are the library's. */
typedef struct ZephGeosetLayerEnum {
  size_t next;
  ZephGeoset geoset;
} ZephGeosetLayerEnum;

/* An empty geoset, to free with CVgeoset_Free. */
ZEPH_API ZephGeoset CVgeoset_New(void);
ZEPH_API void CVgeoset_Free(ZephGeoset geoset);

/* Reads a file, whose name has at most 255 characters. Its entries are appended to those that the geoset has, and a
 * name, projection or view that it does not give stays as it is. A failure changes nothing. */
ZEPH_API ZephBool CVgeoset_Load(ZephGeoset geoset, const char* file);

/* Writes a file, keeping whatever keys of other programs it had. A failure leaves the old file as it was. */
ZEPH_API ZephBool CVgeoset_Save(ZephGeoset geoset, const char* file);

/* Copy the whole record out and in. Nothing for a null geoset. */
ZEPH_API void CVgeoset_GetInfo(ZephGeoset geoset, ZephGeosetInfo* info);
ZEPH_API void CVgeoset_SetInfo(ZephGeoset geoset, const ZephGeosetInfo* info);

/* Appends a copy of the entry. When there is one for the same file, that one is removed first if `replace` is not 0,
 * and otherwise stays in place of the new one, which is no failure. */
ZEPH_API ZephBool CVgeoset_AddLayer(ZephGeoset geoset, const ZephGeosetLayer* layer, ZephBool replace);

/* Removes the first entry for the file, ignoring case. */
ZEPH_API void CVgeoset_RemoveLayer(ZephGeoset geoset, const char* file);

/* 0 for a null geoset. */
ZEPH_API int32_t CVgeoset_GetLayerCount(ZephGeoset geoset);

/* Starts a walk. The result is whether there is an entry. */
ZEPH_API ZephBool CVgeoset_FirstLayer(ZephGeoset geoset, ZephGeosetLayerEnum* walk);

/* Copies the next entry into `layer`, and its file into the `size` bytes of `file`; either may be null. 0 at the end.
 */
ZEPH_API ZephBool CVgeoset_NextLayer(ZephGeosetLayerEnum* walk, ZephGeosetLayer* layer, char* file, int32_t size);

#endif
