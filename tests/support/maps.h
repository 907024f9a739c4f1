// A map with a bitmap to draw on.
//
//   TestMap map(200, 100);
//   map.add(*table);
//   EXPECT_EQ(map.draw().pixel(100, 50), kRed);
#pragma once

#include "display/map/map_instance.h"
#include "support/pictures.h"
#include "zeph/zeph.h"

namespace zeph::test {

class TestMap {
 public:
  TestMap(int width, int height);
  TestMap(const TestMap&) = delete;
  TestMap& operator=(const TestMap&) = delete;
  ~TestMap();

  operator ZephMap() const { return handle_; }
  MapInstance& instance() const;
  ZephContext context() const { return context_; }
  Bitmap& bitmap() const;

  // At the bottom, or where it hides least. Throws when it cannot.
  Layer& add(const TableRecord& table, bool place = false) const;

  std::vector<ZephLayer> layers() const;

  ZephMapView view() const;
  void show(const RectD& rect) const;
  bool rotate(double degrees) const;
  void project(const CoordSys& system) const;

  // Where a position in the numeric system lies in the window.
  PointD toWindow(PointD numeric) const;

  // The whole map on a white bitmap.
  Bitmap& draw() const;

 private:
  ZephMap handle_;
  ZephBitmap bitmap_;
  ZephContext context_;
};

}  // namespace zeph::test
