/*
 * Fixes the byte layout of the structs that carry a search request and its result.
 */
#include "layout.h"

SIZE(ZephFindInfo, 64);
OFFSET(ZephFindInfo, x, 8);
OFFSET(ZephFindInfo, row, 24);
OFFSET(ZephFindInfo, score, 28);
OFFSET(ZephFindInfo, refine, 40);
OFFSET(ZephFindInfo, abbreviations, 44);
OFFSET(ZephFindInfo, streetRange, 56);

SIZE_32(ZephFindRequest, 28);
OFFSET_32(ZephFindRequest, column, 8);
OFFSET_32(ZephFindRequest, refineLayer, 12);
OFFSET_32(ZephFindRequest, refineColumn, 16);
/* Only two bytes separate this member from the next, so widening it would move those behind it. */
OFFSET_32(ZephFindRequest, nearMatch, 20);
OFFSET_32(ZephFindRequest, singleCandidate, 22);
OFFSET_32(ZephFindRequest, abbreviations, 24);
