// Choosing a converter's route, and the routes themselves.
#include "csys/converter.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "csys/display_system.h"
#include "csys/distance.h"
#include "csys/spaces.h"

namespace zeph {
namespace {

using Route = CSysConverter::Route;
using Shared = CSysConverter::Shared;

// ---- Building

// Whether the datums differ by less than a pixel at the centre of the view.
bool shiftIsInvisible(const CoordSys& display, const CoordSys& other) {
  const Point32 centre = csys_DeviceCenter(display);
  const PointD here = xform_SysIntToLonLat(centre, display);
  PointD shifted = here;
  datum_Shift({&shifted, 1}, display.params.surface.datum, other.params.surface.datum);
  return dist_Between(here, shifted, display, DistanceUnit::Metre, DistanceUnit::Degree, Arc::Flat) <
         dist_BetweenSysInt(centre, {util_AddSat32(centre.x, 1), centre.y}, display, DistanceUnit::Metre, Arc::Flat);
}

Shared sharedSpace(const CSysConverter& converter) {
  const CoordSys& a = converter.display;
  const CoordSys& b = converter.other;
  const bool sameDatum = !csys_HasDatum(a) || !csys_HasDatum(b) ||
                         datum_Equal(a.params.surface.datum, b.params.surface.datum) ||
                         (converter.hasDisplaySide && shiftIsInvisible(a, b));
  if (!sameDatum) return Shared::Nothing;
  if (csys_SameProjection(a, b, DatumRule::Ignore)) return Shared::Native;
  if (csys_SameProjectionParams(a, b, DatumRule::Ignore)) return Shared::Projected;
  return csys_SameParamsIgnoringAffine(a, b, DatumRule::Ignore) ? Shared::BaseUnits : Shared::LonLat;
}

bool atLimit(Point32 p) { return std::abs(p.x) == kCoordinateLimit || std::abs(p.y) == kCoordinateLimit; }

// Pulls the ends of a narrow window apart. `direction` has the sign that `to - from` should have.
bool widen(std::int32_t& from, std::int32_t& to, double direction) {
  constexpr std::int32_t kLeastSpan = 100;
  if (std::abs(to - from) >= kLeastSpan) return false;
  const std::int32_t amount = direction > 0 ? kLeastSpan / 2 : -kLeastSpan / 2;
  from = util_AddClamped(from, -amount);
  to = util_AddClamped(to, amount);
  return true;
}

// Moves the device rectangle to where the window's corners are really shown. False when that
// leaves nothing to take proportions from.
bool refitDisplay(CSysConverter& converter, Point32 from, Point32 to) {
  CoordSys& display = converter.display;
  const PointD p = xform_SysIntToNative(from, converter.other);
  const PointD q = xform_SysIntToNative(to, converter.other);
  const Point32 origin = xform_NativeToSysInt(p, display);
  const Point32 corner = xform_NativeToSysInt(q, display);
  if (origin.x == corner.x || origin.y == corner.y || atLimit(origin) || atLimit(corner)) return false;
  csys_SetDeviceRect(display, {origin.x, corner.y, corner.x, origin.y});
  csys_SetView(display, p, rect_VecDiffD(q, p));
  return true;
}

// Finds the view in the other system's integers. False when it has no usable window there, as when
// it lies wholly outside that system's range.
bool computeWindow(CSysConverter& converter) {
  const CoordSys& display = converter.display;
  const CoordSys& other = converter.other;
  if (display.deviceSize.x == 0 || display.deviceSize.y == 0) return false;  // a record that a host damaged

  Point32 from = xform_NativeToSysInt(display.viewOrigin, other);
  Point32 to = xform_NativeToSysInt(
      {display.viewOrigin.x + display.viewSize.x, display.viewOrigin.y + display.viewSize.y}, other);

  bool refit = atLimit(from) || atLimit(to);
  if (!refit) {
    refit |= widen(from.x, to.x, other.scale.x * display.viewSize.x);
    refit |= widen(from.y, to.y, other.scale.y * display.viewSize.y);
    // Where a stored unit covers more than a pixel, the rounding of the corners would show.
    refit |= std::abs(display.scale.x) > std::abs(other.scale.x) || std::abs(display.scale.y) > std::abs(other.scale.y);
  }
  converter.windowOrigin = from;
  converter.windowSize = {to.x - from.x, to.y - from.y};
  return !refit || refitDisplay(converter, from, to);
}

// ---- The routes

// A direction in terms of the stored pair.
enum class Way : std::uint8_t { Copy, ToOther, ToDisplay };

Way wayOf(const CSysConverter& converter, Direction direction) {
  if (converter.route == Route::Identity) return Way::Copy;
  if (direction == Direction::FirstToSecond || direction == Direction::SecondToFirst) {
    return (direction == Direction::FirstToSecond) != converter.swapped ? Way::ToOther : Way::ToDisplay;
  }
  if (!converter.hasDisplaySide) return Way::Copy;
  return direction == Direction::DisplayToOther ? Way::ToOther : Way::ToDisplay;
}

// Up one system's chain as far as the shared space, and down the other's.
class Chain {
 public:
  Chain(const CSysConverter& converter, Way way)
      : from_(way == Way::ToOther ? converter.display : converter.other),
        to_(way == Way::ToOther ? converter.other : converter.display),
        shared_(converter.shared) {}

  void convertPoints(std::span<PointD> points) const {
    for (PointD& p : points) {
      p = xform_SysToNative(p, from_);
      if (shared_ < Shared::Native) p = xform_NativeToProjected(p, from_);
      if (shared_ < Shared::Projected) p = xform_ClauseAffineInverse(p, from_);
    }
    if (shared_ < Shared::BaseUnits) {
      xform_InversePoints(points, from_);
      if (shared_ < Shared::LonLat) shiftDatum(points);
      xform_ForwardPoints(points, to_);
    }
    for (PointD& p : points) {
      if (shared_ < Shared::Projected) p = xform_ClauseAffineForward(p, to_);
      if (shared_ < Shared::Native) p = xform_ProjectedToNative(p, to_);
      p = xform_NativeToSys(p, to_);
    }
  }

  RectD convertRect(RectD rect) const {
    rect = xform_SysRectToNative(rect, from_);
    if (shared_ < Shared::Native) rect = xform_NativeRectToProjected(rect, from_);
    if (shared_ < Shared::Projected) rect = xform_ClauseAffineInverseRect(rect, from_);
    if (shared_ < Shared::BaseUnits) {
      rect = xform_InverseRect(rect, from_);
      if (shared_ < Shared::LonLat) {
        auto corners = rect_CornersD(rect);
        shiftDatum(corners);
        rect = rect_BoundsD(corners);
      }
      rect = xform_ForwardRect(rect, to_);
    }
    if (shared_ < Shared::Projected) rect = xform_ClauseAffineForwardRect(rect, to_);
    if (shared_ < Shared::Native) rect = xform_ProjectedRectToNative(rect, to_);
    return xform_NativeRectToSys(rect, to_);
  }

 private:
  void shiftDatum(std::span<PointD> points) const {
    datum_Shift(points, from_.params.surface.datum, to_.params.surface.datum);
  }

  const CoordSys& from_;
  const CoordSys& to_;
  Shared shared_;
};

// One axis of the window route: a stretch of one space onto a stretch of the other. Neither size is 0.
struct Proportion {
  std::int64_t fromOrigin, fromSize;
  std::int64_t toOrigin, toSize;

  std::int32_t operator()(std::int32_t value) const {
    const std::int64_t product = (value - fromOrigin) * toSize;
    const std::int64_t half = std::abs(fromSize) / 2;
    return rect_Coord64To32((product < 0 ? product - half : product + half) / fromSize + toOrigin);
  }

  double operator()(double value) const {
    return (value - static_cast<double>(fromOrigin)) * static_cast<double>(toSize) / static_cast<double>(fromSize) +
           static_cast<double>(toOrigin);
  }

  Proportion reversed() const { return {toOrigin, toSize, fromOrigin, fromSize}; }
};

// The same results for both axes at once and without a division, where the stretches converted to are short, as those
// of a device are. Every product is then exact as a double, and the extra half keeps each quotient further from a whole
// number than the reciprocal's error can take it.
class ShortProportions {
 public:
  static bool suit(const Proportion& axis) {
    constexpr std::int64_t kShort = 1 << 17;
    return std::abs(axis.toSize) < kShort && std::abs(axis.toOrigin) < kShort;
  }

  ShortProportions(const Proportion& x, const Proportion& y)
      : fromOrigin_(pair(x.fromOrigin, y.fromOrigin)),
        toSize_(pair(x.toSize, y.toSize)),
        half_(pair(std::abs(x.fromSize) / 2, std::abs(y.fromSize) / 2) + 0.5),
        reciprocal_(1 / pair(x.fromSize, y.fromSize)),
        lowest_(-kCoordinateLimit - pair(x.toOrigin, y.toOrigin)),
        highest_(kCoordinateLimit - pair(x.toOrigin, y.toOrigin)),
        toOrigin_(__builtin_convertvector(pair(x.toOrigin, y.toOrigin), Integers)) {}

  Point32 operator()(Point32 point) const {
    const Doubles quotient = convert(__builtin_convertvector(std::bit_cast<Integers>(point), Doubles));
    return std::bit_cast<Point32>(__builtin_convertvector(quotient, Integers) + toOrigin_);
  }

  // Two points at a time, which lets the compiler convert their four numbers to and from doubles together. Always
  // inlined, so that it is built for the processor of each caller.
  [[gnu::always_inline]] void convert(std::span<const Point32> source, std::span<Point32> target) const {
    DoublePair fromOrigin, toSize, half, reciprocal, lowest, highest;
    twice(fromOrigin_, fromOrigin);
    twice(toSize_, toSize);
    twice(half_, half);
    twice(reciprocal_, reciprocal);
    twice(lowest_, lowest);
    twice(highest_, highest);
    const IntegerPair toOrigin = {toOrigin_[0], toOrigin_[1], toOrigin_[0], toOrigin_[1]};

    std::size_t i = 0;
    for (; i + 2 <= source.size(); i += 2) {
      IntegerPair pair;
      std::memcpy(&pair, &source[i], sizeof pair);
      const DoublePair product = (__builtin_convertvector(pair, DoublePair) - fromOrigin) * toSize;
      DoublePair quotient = (product + (product < 0 ? -half : half)) * reciprocal;
      quotient = quotient > lowest ? quotient : lowest;
      quotient = quotient < highest ? quotient : highest;
      pair = __builtin_convertvector(quotient, IntegerPair) + toOrigin;
      std::memcpy(&target[i], &pair, sizeof pair);
    }
    if (i < source.size()) target[i] = (*this)(source[i]);
  }

 private:
  using Doubles [[gnu::vector_size(16)]] = double;
  using Integers [[gnu::vector_size(8)]] = std::int32_t;
  using DoublePair [[gnu::vector_size(32)]] = double;
  using IntegerPair [[gnu::vector_size(16)]] = std::int32_t;

  // Through a reference: a function that returned the wide type would depend on the registers of the processor.
  static void twice(Doubles value, DoublePair& out) { out = DoublePair{value[0], value[1], value[0], value[1]}; }

  // The quotient, clamped, before the origin is added.
  Doubles convert(Doubles value) const {
    const Doubles product = (value - fromOrigin_) * toSize_;
    Doubles quotient = (product + (product < 0 ? -half_ : half_)) * reciprocal_;
    quotient = quotient > lowest_ ? quotient : lowest_;
    return quotient < highest_ ? quotient : highest_;
  }

  static Doubles pair(std::int64_t x, std::int64_t y) {
    return Doubles{static_cast<double>(x), static_cast<double>(y)};
  }

  Doubles fromOrigin_, toSize_, half_, reciprocal_, lowest_, highest_;
  Integers toOrigin_;
};

// Nearly all the work of converting a detailed map. Wider registers, where the processor has them, hold both points
// of a pair at once; the arithmetic, and so every result, is the same.
#if defined(__x86_64__)
#define ZEPH_WIDER_REGISTERS_TOO [[gnu::target_clones("avx2", "default")]]
#else
#define ZEPH_WIDER_REGISTERS_TOO
#endif

ZEPH_WIDER_REGISTERS_TOO void convertShort(const ShortProportions& proportions, std::span<const Point32> source,
                                           std::span<Point32> target) {
  proportions.convert(source, target);
}

template <class Point>
void convertThroughWindow(std::span<const Point> source, std::span<Point> target, const CSysConverter& converter,
                          Way way) {
  const CoordSys& display = converter.display;
  Proportion x = {converter.windowOrigin.x, converter.windowSize.x, display.deviceOrigin.x, display.deviceSize.x};
  Proportion y = {converter.windowOrigin.y, converter.windowSize.y, display.deviceOrigin.y, display.deviceSize.y};
  if (way == Way::ToOther) {
    x = x.reversed();
    y = y.reversed();
  }
  if constexpr (std::is_same_v<Point, Point32>) {
    if (ShortProportions::suit(x) && ShortProportions::suit(y)) {
      convertShort(ShortProportions(x, y), source, target);
      return;
    }
  }
  std::transform(source.begin(), source.end(), target.begin(), [x, y](Point p) { return Point{x(p.x), y(p.y)}; });
}

void convertThroughRectMap(std::span<PointD> points, const CSysConverter& converter, Way way) {
  const PointD k = converter.factor;
  const PointD c = converter.constant;
  for (PointD& p : points) {
    p = way == Way::ToOther ? PointD{(p.x - c.x) / k.x, (p.y - c.y) / k.y} : PointD{p.x * k.x + c.x, p.y * k.y + c.y};
  }
}

template <class Point>
void copyPoints(std::span<const Point> source, std::span<Point> target) {
  if (source.data() != target.data()) std::copy(source.begin(), source.end(), target.begin());
}

}  // namespace

CSysConverter xform_BuildConverter(const CoordSys& first, const CoordSys& second) {
  const bool swapped = !csys_IsDisplay(first) && csys_IsDisplay(second);
  CSysConverter converter = {.display = swapped ? second : first,
                             .other = swapped ? first : second,
                             .route = Route::Chain,
                             .hasDisplaySide = csys_IsDisplay(first) != csys_IsDisplay(second),
                             .swapped = swapped};
  converter.shared = sharedSpace(converter);
  if (csys_Equal(first, second)) {
    converter.route = Route::Identity;
  } else if (converter.hasDisplaySide && xform_IsPureRescale(converter) && computeWindow(converter)) {
    converter.route = Route::Window;
  }
  return converter;
}

CSysConverter xform_BuildDisplayOnlyConverter(const Rect32& display, const Rect32& other) {
  const auto extent = [](double from, double to) { return from == to ? 1 : to - from; };
  const PointD k = {extent(display.x1, display.x2) / extent(other.x1, other.x2),
                    extent(display.y1, display.y2) / extent(other.y1, other.y2)};
  return {.route = display == other ? Route::Identity : Route::RectMap,
          .hasDisplaySide = true,
          .factor = k,
          .constant = {display.x1 - other.x1 * k.x, display.y1 - other.y1 * k.y}};
}

CSysConverter xform_BuildRectConverter(const CSysConverter& converter, const Rect32& other) {
  if (xform_IsPureRescale(converter)) return converter;
  // In doubles: the whole-number centre of an image of odd size is half a pixel off, which shows when it is enlarged.
  return xform_BuildDisplayOnlyConverter(rect_RectDTo32(xform_ConvertFrameBack(other, converter)), other);
}

void xform_ConvertPoints(std::span<const PointD> source, std::span<PointD> target, const CSysConverter& converter,
                         Direction direction) {
  const Way way = wayOf(converter, direction);
  if (way == Way::Copy) return copyPoints(source, target);
  if (converter.route == Route::Window) return convertThroughWindow(source, target, converter, way);

  copyPoints(source, target);
  const auto points = target.first(source.size());
  if (converter.route == Route::RectMap) return convertThroughRectMap(points, converter, way);
  Chain(converter, way).convertPoints(points);
}

void xform_ConvertPoints(std::span<const Point32> source, std::span<Point32> target, const CSysConverter& converter,
                         Direction direction) {
  const Way way = wayOf(converter, direction);
  if (way == Way::Copy) return copyPoints(source, target);
  if (converter.route == Route::Window) return convertThroughWindow(source, target, converter, way);

  std::array<PointD, kConvertBatch> wide;
  for (std::size_t done = 0; done < source.size(); done += wide.size()) {
    const auto batch = std::span(wide).first(std::min(wide.size(), source.size() - done));
    rect_Points32ToD(source.subspan(done, batch.size()), batch);
    xform_ConvertPoints(batch, batch, converter, direction);
    rect_PointsDTo32(batch, target.subspan(done));
  }
}

Point32 xform_ConvertPoint(Point32 p, const CSysConverter& converter, Direction direction) {
  xform_ConvertPoints(std::span(&p, 1), std::span(&p, 1), converter, direction);
  return p;
}

PointD xform_ConvertPoint(PointD p, const CSysConverter& converter, Direction direction) {
  xform_ConvertPoints(std::span(&p, 1), std::span(&p, 1), converter, direction);
  return p;
}

RectD xform_ConvertRect(const RectD& rect, const CSysConverter& converter, Direction direction) {
  const Way way = wayOf(converter, direction);
  if (way == Way::Copy) return rect;
  if (converter.route == Route::Chain) return Chain(converter, way).convertRect(rect);
  return rect_NormalizeD(rect_MapCorners(rect, [&](PointD p) { return xform_ConvertPoint(p, converter, direction); }));
}

Rect32 xform_ConvertRect(const Rect32& rect, const CSysConverter& converter, Direction direction) {
  const Way way = wayOf(converter, direction);
  if (way == Way::Copy) return rect;
  if (converter.route != Route::Window)
    return rect_RectDTo32(xform_ConvertRect(rect_Rect32ToD(rect), converter, direction));

  std::array<Point32, 2> corners = {{{rect.x1, rect.y1}, {rect.x2, rect.y2}}};
  convertThroughWindow<Point32>(corners, corners, converter, way);
  return rect_FromPoints32(corners[0], corners[1]);
}

}  // namespace zeph
