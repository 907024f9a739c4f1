/*
 * Tells the host whether a unit code names a linear unit of distance.
 */
#include "frame/units.h"

#include "api/guard.h"

using namespace zeph;

ZephBool CVIsDistanceUnit(int16_t unit) {
  return guarded([&] { return unit_IsLinear(DistanceUnit{unit}); });
}
