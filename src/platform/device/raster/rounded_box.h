// Rectangles, rounded rectangles, ellipses, arcs and pies: all are a box with elliptic corners,
// whole or cut to a sector.
#pragma once

#include "platform/device/primitives.h"

namespace zeph {

class Painter;

class RoundedBox {
 public:
  // The radii of the corners are cut to half the box, which makes it an ellipse.
  RoundedBox(const DeviceRect& box, double radiusX, double radiusY);
  static RoundedBox ellipse(const DeviceRect& box);

  void fill(Painter& painter) const;
  // The pen is centred on the outermost pixels of the filled shape.
  void outline(Painter& painter, int width) const;

 private:
  friend class Wedge;

  struct Run {
    int left = 0;
    int right = 0;
  };

  Run row(int y) const;  // empty above and below the shape
  template <typename Paint>
  void fillSpans(const DeviceRect& clip, Paint paint) const;
  template <typename Paint>
  void outlineSpans(const DeviceRect& clip, int width, Paint paint) const;

  DeviceRect box_;
  double radiusX_;
  double radiusY_;
};

// The part of an ellipse that lies counter-clockwise from the ray through `start` to the ray
// through `end`; all of it when the rays are the same.
class Wedge {
 public:
  Wedge(const DeviceRect& box, DevicePoint start, DevicePoint end);

  void fill(Painter& painter) const;
  void drawArc(Painter& painter, int width) const;
  void drawRadii(Painter& painter, int width) const;

 private:
  // From the centre, with y upward.
  struct Direction {
    double x = 0;
    double y = 0;
  };

  Direction directionTo(DevicePoint point) const;
  bool covers(Direction direction) const;
  void paintCovered(Painter& painter, int y, int left, int right) const;
  DevicePoint pixelAt(Direction direction, double fractionOfRadius) const;

  RoundedBox ellipse_;
  double centreX_;
  double centreY_;
  Direction start_;
  Direction end_;
  bool whole_;
};

}  // namespace zeph
