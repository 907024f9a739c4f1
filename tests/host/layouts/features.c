/*
 * Fixes the byte layout of the structs for sections, features and selections.
 */
#include "layout.h"

/* The offset fills the last 4 of 28 bytes, as in the flat form of a section header. */
SIZE(ZephSection, 28);
OFFSET(ZephSection, offset, 24);

SIZE_32(ZephFeature, 412);
OFFSET(ZephFeature, row, 12);
OFFSET(ZephFeature, windowRect, 32);
OFFSET(ZephFeature, brush, 60);
OFFSET_32(ZephFeature, keyValue, 76);
OFFSET_32(ZephFeature, keyColumn, 80);
OFFSET_32(ZephFeature, blockSize, 84);
OFFSET_32(ZephFeature, system, 92);
OFFSET_32(ZephFeature, shape, 96);
OFFSET_32(ZephFeature, shape.poly.flags, 100);
OFFSET_32(ZephFeature, shape.text.length, 152);
OFFSET_32(ZephFeature, shape.text.angle, 410);

SIZE_32(ZephSelectionTarget, 8);
SIZE(ZephFeatureRef, 520);
OFFSET(ZephFeatureRef, row, 516);
