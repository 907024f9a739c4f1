/*
 * Pins the map view on every target, and the two format records only where a pointer takes four
 * bytes.
 */
#include "layout.h"

SIZE(ZephMapView, 640);
OFFSET(ZephMapView, zoom, 8);
OFFSET(ZephMapView, centre, 32);
OFFSET(ZephMapView, display.projection, 80);
OFFSET(ZephMapView, display.hasBounds, 352);
OFFSET(ZephMapView, numeric.projection, 360);
OFFSET(ZephMapView, numeric.bounds, 600);
OFFSET(ZephMapView, numeric.hasBounds, 632);

SIZE_32(ZephNumberFormat, 24);
SIZE_32(ZephCurrencyFormat, 32);
