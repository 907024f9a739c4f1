/*
 * Converts points, rectangles and distances between a map's coordinate systems, and fills or
 * registers the host's coordinate system records. Output records are written through `fill`, while
 * points and rectangles are replaced in place by `convertInPlace`. Conversions between two systems
 * mostly go by way of longitude and latitude on the datum, which is the common ground between the
 * map's numeric system, the display and the layers. A layer handle or a system index is first
 * turned into an IntegerSpace, and when that fails the host's coordinates keep their values.
 */
#include "zeph/conversions.h"

#include <cmath>

#include "api/arguments.h"
#include "api/map_guard.h"
#include "csys/distance.h"
#include "csys/spaces.h"

using namespace zeph;

namespace {

// A record may be one inside a ZephCSysParms, which is less aligned than its type.
template <class Record>
Record readRecord(const Record* record) {
  // Copying bytes avoids a typed read through an address that may not be aligned for Record. This
  // holds only for trivially copyable records.
  Record copy;
  std::memcpy(&copy, static_cast<const void*>(record), sizeof copy);
  return copy;
}

template <class Record>
void writeRecord(Record* record, const Record& value) {
  // The same byte copy in the other direction, for the same reason: the host's address may not
  // suit the type's alignment.
  std::memcpy(static_cast<void*>(record), &value, sizeof value);
}

// Writes what `make` gives to a record of the host's.
template <class Record, class Make>
void fill(Record* record, Make make) {
  guarded([&] {
    // `make` runs only when there is a record to fill, and its result is complete before the first
    // byte is written.
    if (given(record, "record")) writeRecord(record, make());
  });
}

// Replaces a point or a rectangle by what `convert` makes of it and the map.
template <class Shape, class Convert>
void convertInPlace(ZephMap handle, MapSetup setup, Shape* shape, Convert convert) {
  guardedMap(handle, setup, [&](MapInstance& map) {
    // The shape is overwritten with whatever `convert` returns, so a conversion that can't be done
    // returns its input to leave the host's value unchanged.
    if (given(shape, "coordinates")) *shape = convert(map, *shape);
  });
}

// The first half of the way from numeric coordinates to the display; callers add the step from the
// datum to their target.
DatumPoint numericToLonLat(const MapInstance& map, PointD point) {
  return xform_ProjectedToLonLatDatum(point, map.numeric);
}

// The integer space that a layer or an index stands for.
struct IntegerSpace {
  static std::optional<IntegerSpace> of(const MapInstance& map, ZephLayer handle) {
    // A null layer stands for the map's numeric system. The null second member then tells the
    // conversions that no change of system is needed.
    if (!handle) return IntegerSpace{map.numeric, nullptr};
    const Layer* layer = map_RequireLayer(map, handle);
    if (!layer) return std::nullopt;
    // The system is copied, but the numeric system is only pointed to inside the map, so an
    // IntegerSpace must not outlive the map instance.
    return IntegerSpace{layer_GetCoordSys(*layer), &map.numeric};
  }

  static std::optional<IntegerSpace> of(const MapInstance& map, int16_t index) {
    const CoordSys* system = map.coordSystems.find(index);
    if (!system) return fail(msg::InvalidArgument, "index");
    return IntegerSpace{*system, &map.numeric};
  }

  PointD fromNumeric(PointD point) const {
    // Within one system the point only changes between projected and integer form. Between two
    // systems it is taken to longitude and latitude through the numeric system, and then into the
    // target.
    if (!numeric) return xform_ProjectedToSys(point, system);
    return xform_LonLatDatumToSys(xform_ProjectedToLonLatDatum(point, *numeric), system);
  }
  RectD fromNumeric(const RectD& rect) const {
    // Rectangles are normalized before conversion, so the host may give the corners in either
    // order.
    if (!numeric) return xform_ProjectedRectToSys(rect_NormalizeD(rect), system);
    return xform_LonLatDatumRectToSys(xform_ProjectedRectToLonLatDatum(rect_NormalizeD(rect), *numeric), system);
  }
  PointD toNumeric(PointD point) const {
    // The reverse of `fromNumeric`, with the same two cases: straight back within one system, or
    // by way of the datum into the numeric one.
    if (!numeric) return xform_SysToProjected(point, system);
    return xform_LonLatDatumToProjected(xform_SysToLonLatDatum(point, system), *numeric);
  }
  RectD toNumeric(const RectD& rect) const {
    if (!numeric) return xform_SysRectToProjected(rect_NormalizeD(rect), system);
    return xform_LonLatDatumRectToProjected(xform_SysRectToLonLatDatum(rect_NormalizeD(rect), system), *numeric);
  }

  // A copy, so that it stays valid whatever the lookup returned.
  CoordSys system;
  const CoordSys* numeric;  // null when `system` is the numeric system itself
};

// The type of `name` picks the lookup: a ZephLayer goes to the layer overload of `of`, an int16_t
// to the index overload. The exports below therefore differ only in their argument types.
template <class Space, class Shape>
void fromNumeric(ZephMap handle, Space name, Shape* shape) {
  convertInPlace(handle, MapSetup::None, shape, [&](const MapInstance& map, const Shape& numeric) {
    const auto space = IntegerSpace::of(map, name);
    // A space that isn't found gives the input back, so the host's shape keeps its value.
    return space ? space->fromNumeric(numeric) : numeric;
  });
}

template <class Space, class Shape>
void toNumeric(ZephMap handle, Space name, Shape* shape) {
  convertInPlace(handle, MapSetup::None, shape, [&](const MapInstance& map, const Shape& integer) {
    const auto space = IntegerSpace::of(map, name);
    return space ? space->toNumeric(integer) : integer;
  });
}

// Registers a system with the map and returns its index. `build` turns the host's record into a
// CoordSys, which lets both record types share this path.
template <class Record, class Build>
int16_t enterSystem(ZephMap handle, const Record* record, Build build) {
  return guardedMap(handle, MapSetup::None,
                    [&](MapInstance& map) {
                      // A null record and a refused entry both become nullopt, which the host sees
                      // as ZEPH_NO_SYSTEM.
                      return given(record, "coordinate system") ? map.coordSystems.enter(build(*record)) : std::nullopt;
                    })
      .value_or(ZEPH_NO_SYSTEM);
}

}  // namespace

void CVInitDefaultCSYS(ZephCoordSys* system) {
  fill(system, [] { return csys_InitDefaultLonLat(ZEPH_DATUM_DEFAULT); });
}

void CVInitCSYSParms(ZephCSysParamBlock* params) {
  fill(params, [] { return CSysParamBlock{}; });
}

void CVInitDatumInfo(ZephDatumInfo* datum) {
  fill(datum, [] { return DatumInfo{}; });
}

void CVGetDatumInfo(int16_t number, ZephDatumInfo* datum) {
  fill(datum, [&] { return datum_Get(number); });
}

void CVInitDefaultDatumInfo(ZephDatumInfo* datum) {
  fill(datum, [] { return datum_Get(ZEPH_DATUM_DEFAULT); });
}

void CVGetEllipsoidInfo(int16_t number, ZephEllipsoidInfo* ellipsoid) {
  fill(ellipsoid, [&] { return datum_GetEllipsoid(number); });
}

void CVGetDefaultCSYSBounds(int16_t projection, const ZephCSysParamBlock* params, ZephRectD* bounds) {
  // Null parameters leave `bounds` untouched. The block is read by byte copy because it may sit
  // inside a larger, less aligned record.
  if (params) fill(bounds, [&] { return csys_DefaultBounds(projection, readRecord(params)); });
}

ZephBool CVCalcAffineAlphas(ZephAffinePair* affine) {
  if (!affine) return 0;
  // The inversion works on a copy that is written back only when it succeeds, so a pair that can't
  // be inverted stays as the host gave it.
  AffinePair pair = readRecord(affine);
  if (!geom_InvertAffine(pair)) return 0;
  writeRecord(affine, pair);
  return 1;
}

void CVGetNumericCSYS(ZephMap map, ZephCoordSys* system) {
  guardedMap(map, MapSetup::None, [&](const MapInstance& instance) { fill(system, [&] { return instance.numeric; }); });
}

int16_t CVGetCSysIndex(ZephMap map, const ZephCSysParms* parms) { return enterSystem(map, parms, csys_InitFromParams); }

// The record is already a full system, so the build step just passes it through.
int16_t CVGetCSysIndex2(ZephMap map, const ZephCoordSys* system) {
  return enterSystem(map, system, [](const CoordSys& same) { return same; });
}

// The result points at the map's own entry and isn't a copy, so the host must not free it. An
// index that isn't found gives null.
const ZephCoordSys* CVGetCSysFromIndex(ZephMap map, int16_t index) {
  return guardedMap(map, MapSetup::None,
                    [&](const MapInstance& instance) { return instance.coordSystems.find(index); });
}

void CVNumericToSys(ZephMap map, ZephPointD* point) {
  convertInPlace(map, MapSetup::Resolution, point, [](const MapInstance& instance, PointD numeric) {
    return xform_LonLatDatumToSys(numericToLonLat(instance, numeric), instance.view.display);
  });
}

void CVSysToNumeric(ZephMap map, ZephPointD* point) {
  convertInPlace(map, MapSetup::Resolution, point, [](const MapInstance& instance, PointD window) {
    return xform_LonLatDatumToProjected(xform_SysToLonLatDatum(window, instance.view.display), instance.numeric);
  });
}

void CVMousePointToNumeric(ZephMap map, ZephPointD* point) {
  convertInPlace(map, MapSetup::Resolution, point, [](const MapInstance& instance, PointD window) {
    // Fractions are dropped toward zero before the narrowing to 16 bits, so 12.9 becomes 12 and
    // -3.7 becomes -3. The conversion then works on a whole pixel, unlike `CVSysToNumeric`, which
    // keeps the fraction.
    const Point16 pixel = rect_PointDTo16({std::trunc(window.x), std::trunc(window.y)}, DeviceRange::Full);
    return xform_LonLatDatumToProjected(xform_MousePointToNumeric(pixel, instance.view.display), instance.numeric);
  });
}

void CVNumericToNative(ZephMap map, ZephPointD* point) {
  convertInPlace(map, MapSetup::Resolution, point, [](const MapInstance& instance, PointD numeric) {
    return xform_LonLatDatumToNative(numericToLonLat(instance, numeric), instance.view.display);
  });
}

void CVNativeToNumeric(ZephMap map, ZephPointD* point) {
  convertInPlace(map, MapSetup::None, point, [](const MapInstance& instance, PointD native) {
    return xform_LonLatDatumToProjected(xform_NativeToLonLatDatum(native, instance.view.display), instance.numeric);
  });
}

void CVLayerNumericToSys(ZephMap map, ZephLayer layer, ZephPointD* point) { fromNumeric(map, layer, point); }
void CVLayerNumericToSysRect(ZephMap map, ZephLayer layer, ZephRectD* rect) { fromNumeric(map, layer, rect); }
void CVLayerSysToNumeric(ZephMap map, ZephLayer layer, ZephPointD* point) { toNumeric(map, layer, point); }
void CVLayerSysToNumericRect(ZephMap map, ZephLayer layer, ZephRectD* rect) { toNumeric(map, layer, rect); }

void CVNumericToSysIndex(ZephMap map, int16_t index, ZephPointD* point) { fromNumeric(map, index, point); }
void CVNumericToSysIndexRect(ZephMap map, int16_t index, ZephRectD* rect) { fromNumeric(map, index, rect); }
void CVSysIndexToNumeric(ZephMap map, int16_t index, ZephPointD* point) { toNumeric(map, index, point); }
void CVSysIndexToNumericRect(ZephMap map, int16_t index, ZephRectD* rect) { toNumeric(map, index, rect); }

void CVLayerSys1ToSys2(ZephMap map, ZephLayer from, ZephLayer to, ZephPoint32* point) {
  // Goes from integer to integer with a converter built for this one call. Either layer may be
  // null for the numeric system, and the point stays as it was unless both are found.
  convertInPlace(map, MapSetup::None, point, [&](const MapInstance& instance, Point32 first) {
    const auto source = IntegerSpace::of(instance, from);
    const auto target = IntegerSpace::of(instance, to);
    return source && target ? xform_Sys1ToSys2Int(first, xform_BuildConverter(source->system, target->system)) : first;
  });
}

ZephPoint32* CVDoubleToPoint(const ZephPointD* point, ZephPoint32* result) {
  // Nothing is written unless both pointers are given, yet `result` is returned in any case, so a
  // non-null return doesn't prove that a conversion took place.
  if (point && result) *result = rect_PointDTo32(*point);
  return result;
}

void CVConvertUnits(double* result, int16_t to, double value, int16_t from) {
  // The target unit comes before the source unit in both signatures. Both are int16_t, so swapping
  // them would still compile.
  fill(result, [&] { return unit_Convert(DistanceUnit{to}, value, DistanceUnit{from}); });
}

double CVNumericDistance(ZephMap map, const ZephPointD* first, const ZephPointD* second, int16_t unit, int16_t kind) {
  return guardedMap(map, MapSetup::None, [&](const MapInstance& instance) {
    // A missing point gives 0.0, which is also the distance between equal points, so the return
    // value alone doesn't show the failure.
    if (!given(first && second, "point")) return 0.0;
    // Any kind other than ZEPH_DISTANCE_GREAT_CIRCLE is measured flat.
    return dist_Between(*first, *second, instance.numeric, DistanceUnit{unit}, csys_GetUnits(instance.numeric),
                        kind == ZEPH_DISTANCE_GREAT_CIRCLE ? Arc::GreatCircle : Arc::Flat);
  });
}

void CVAdjustPointsUsingDistance(ZephMap map, ZephPointD* first, ZephPointD* second, double distance, int16_t unit,
                                 ZephBool moveBoth, ZephBool alongX) {
  guardedMap(map, MapSetup::None, [&](const MapInstance& instance) {
    if (!given(first && second, "point")) return;
    // The distance is in the host's unit but the points are in the numeric system's, so both units
    // are passed along.
    dist_OffsetPoints(*first, *second, instance.numeric,
                      {.distance = distance,
                       .distanceUnit = DistanceUnit{unit},
                       .pointUnit = csys_GetUnits(instance.numeric),
                       .moveBoth = moveBoth != 0,
                       .alongX = alongX != 0});
  });
}
