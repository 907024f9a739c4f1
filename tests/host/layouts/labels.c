/*
 * Pins the layer, annotation and label records at compile time, alike on every target.
 */
#include "layout.h"

SIZE(ZephLayerInfo, 696);
OFFSET(ZephLayerInfo, flags, 292);
OFFSET(ZephLayerInfo, zoomUnit, 312);
OFFSET(ZephLayerInfo, displayMode, 320);
OFFSET(ZephLayerInfo, linePen, 324);
OFFSET(ZephLayerInfo, font, 468);
OFFSET(ZephLayerInfo, labelFont, 528);
OFFSET(ZephLayerInfo, labelColumn, 596);
OFFSET(ZephLayerInfo, labelZoomMinimum, 616);
OFFSET(ZephLayerInfo, labelOffset, 634);
OFFSET(ZephLayerInfo, drawOptions, 648);
OFFSET(ZephLayerInfo, regionCount, 660);
OFFSET(ZephLayerInfo, bounds, 680);

SIZE(ZephAnnotation, 412);
OFFSET(ZephAnnotation, id, 12);
OFFSET(ZephAnnotation, as.symbol, 96);
OFFSET(ZephAnnotation, as.text.length, 152);
OFFSET(ZephAnnotation, as.text.bytes, 154);

/* A symbol of 104 bytes at 20 ends at 124 and a font of 56 ends at 180, so growth of either style
   breaks these offsets. */
OFFSET(ZephLabelObject, symbol, 20);
OFFSET(ZephLabelObject, font, 124);
OFFSET(ZephLabelObject, length, 180);
OFFSET(ZephLabelObject, text, 182);
