/* Symbols and texts that the host puts on a map: annotations, which live as long as the map, and label objects, which
 * are kept in a table. Both are given in window coordinates, and then move and scale with the map. CVDrawMap draws the
 * annotations over the layers and under the labels; the label objects are in a hidden layer.
 *
 * The two contexts are those of the drawing functions (drawing.h); where nothing is drawn they only measure, and may
 * be null. A text ends at its length, at a zero or before the last byte of its field, whichever comes first, and comes
 * back terminated. An empty text comes back as one zero byte, with length 1. */
#ifndef ZEPH_ANNOTATIONS_H
#define ZEPH_ANNOTATIONS_H

#include "zeph/device.h"
#include "zeph/styles.h"
#include "zeph/types.h"

/* ---- Annotations. A map can have them once it has had a layer. */

enum { ZEPH_ANNOTATION_SYMBOL = 1, ZEPH_ANNOTATION_TEXT = 6 };

typedef struct ZephAnnotationText {
  ZephFont font; /* comes back in the size at which it is displayed */
  int16_t length;
  char bytes[258];
} ZephAnnotationText;

typedef struct ZephAnnotation {
  uint16_t kind;
  uint8_t reserved1[2];
  ZephPoint32 position; /* of a symbol, or of the top left corner of a text */
  int32_t id;           /* not read */
  uint8_t reserved2[80];
  union {
    ZephSymbol symbol;
    ZephAnnotationText text;
  } as;
} ZephAnnotation;

/* Returns the new annotation's id, the lowest that is free from 1; 0 on failure. A `frame`, as CVGetNextAnnotation
 * gives it, takes the place of the position and, unless it is a single point, of a text's size. It may be null. */
ZEPH_API int32_t CVAddAnnotation(ZephMap map, ZephContext output, ZephContext attribute,
                                 const ZephAnnotation* annotation, const ZephRect32* frame);

/* `bounds`, which may be null, is in window coordinates. Returns 0, without an error, for an unknown id. */
ZEPH_API ZephBool CVGetAnnotation(ZephMap map, ZephContext output, ZephContext attribute, int32_t id,
                                  ZephAnnotation* annotation, ZephRect32* bounds);

/* Gives the first annotation with `restart`, else the next; 0 after the last. Annotations may be deleted meanwhile.
 * `frame`, which may be null, is in the annotations' own integer coordinates and so does not depend on the view. */
ZEPH_API ZephBool CVGetNextAnnotation(ZephMap map, ZephContext output, ZephContext attribute, ZephBool restart,
                                      ZephAnnotation* annotation, ZephRect32* frame);

/* The text, or else the symbol, under a window point. A symbol that is only near is given too, with the result 0. */
ZEPH_API ZephBool CVAnnotationAtPoint(ZephMap map, ZephContext output, ZephContext attribute, int16_t x, int16_t y,
                                      ZephAnnotation* annotation);

/* Succeeds for an unknown id too. */
ZEPH_API ZephBool CVDeleteAnnotation(ZephMap map, int32_t id);

/* The number of annotations that the map holds. */
ZEPH_API int32_t CVGetAnnotationCount(ZephMap map);

/* Draws those that meet `rect`, or the window for null, and nothing else. */
ZEPH_API void CVDrawAnnotations(ZephMap map, ZephContext output, ZephContext attribute, const ZephRect32* rect);

/* ---- Label objects: a symbol and a text that belong together */

typedef struct ZephLabelObject {
  int32_t id; /* odd: the row of the symbol; the text has the next */
  ZephPoint32 anchor;
  ZephPoint32 textPosition; /* its top left corner */
  ZephSymbol symbol;
  ZephFont font; /* comes back in the size at which it is displayed */
  int16_t length;
  char text[255];
} ZephLabelObject;

/* Opens the table of the map's label objects, or creates it if the search path has none, and adds it as a hidden layer.
 * A map has one at most. `readOnly`, which may be null, says whether the table cannot be written. */
ZEPH_API ZephBool CVOpenLabelTable(ZephMap map, const char* path, ZephBool* readOnly);

/* Removes that layer and closes its table or, with `deleteTable`, deletes its files. Destroying the map closes it. */
ZEPH_API ZephBool CVCloseLabelLayer(ZephMap map, ZephBool deleteTable);

/* Sets the record's id to the lowest that was free. */
ZEPH_API ZephBool CVAddLabelObject(ZephMap map, ZephContext output, ZephContext attribute, ZephLabelObject* label);

/* The label object whose symbol or text is under a window point; `isText`, which may be null, says which. One that is
 * only near is given too, with the result 0. */
ZEPH_API ZephBool CVLabelObjectAtPoint(ZephMap map, ZephContext output, ZephContext attribute, int16_t x, int16_t y,
                                       ZephLabelObject* label, ZephBool* isText);

/* Deletes the symbol and the text of the label object whose id (odd) is given. An even id is refused. 1 only when
 * both went. */
ZEPH_API ZephBool CVDeleteLabelObject(ZephMap map, int32_t id);

/* Draws those that meet `rect`, or the window for null. */
ZEPH_API void CVDrawLabelLayer(ZephMap map, ZephContext output, ZephContext attribute, const ZephRect32* rect);

#endif
