/*
 * Drives a map through the public calls and gives tests the internal objects behind its handles.
 * The map, the bitmap and the context live as long as the TestMap. The setters each fill one field
 * of a view record and pass the flag that names it, and draw renders the result onto the one
 * bitmap.
 */
#include "support/maps.h"

#include <stdexcept>

#include "csys/spaces.h"
#include "display/map/map_bounds.h"
#include "display/map/map_list.h"
#include "platform/device/handles.h"
#include "tables/registry/table_record.h"

namespace zeph::test {

TestMap::TestMap(int width, int height)
    : handle_(CVCreateMap(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height))),
      bitmap_(zeph_bitmap_create(width, height, ZEPH_BITMAP_TRUE_COLOUR)),
      context_(zeph_context_create(bitmap_)) {}

TestMap::~TestMap() {
  CVDestroyMap(handle_);
  // The context was created on the bitmap, so it is freed first.
  zeph_context_free(context_);
  zeph_bitmap_free(bitmap_);
}

MapInstance& TestMap::instance() const { return *map_Find(handle_); }

Bitmap& TestMap::bitmap() const { return *dev_FindBitmap(bitmap_); }

Layer& TestMap::add(const TableRecord& table, bool place) const {
  ZephLayer layer = nullptr;
  if (!CVAddLayer(handle_, table.name.c_str(), &layer, place)) throw std::runtime_error(err_GetText());
  return *layer_Find(layer);
}

std::vector<ZephLayer> TestMap::layers() const {
  // Sized from the view's layer count, which is also the capacity passed to CVGetLayerList.
  std::vector<ZephLayer> handles(view().layerCount);
  CVGetLayerList(handle_, handles.data(), static_cast<std::int16_t>(handles.size()));
  return handles;
}

ZephMapView TestMap::view() const {
  ZephMapView record;
  CVGetMapView(handle_, &record);
  return record;
}

void TestMap::show(const RectD& rect) const {
  ZephMapView record{};
  record.rect = rect;
  CVSetMapView(handle_, &record, ZEPH_VIEW_RECT);
}

bool TestMap::rotate(double degrees) const {
  ZephMapView record{};
  record.rotation = degrees;
  return CVSetMapView(handle_, &record, ZEPH_VIEW_ROTATION) != 0;
}

void TestMap::project(const CoordSys& system) const {
  ZephMapView record{};
  record.display = csys_Describe(system);
  CVSetMapView(handle_, &record, ZEPH_VIEW_DISPLAY_SYSTEM);
}

PointD TestMap::toWindow(PointD numeric) const {
  const MapInstance& map = instance();
  // Goes by way of longitude and latitude: the numeric system is undone first, then the display
  // system is applied.
  return xform_LonLatDatumToSys(xform_ProjectedToLonLatDatum(numeric, map.numeric), map.view.display);
}

Bitmap& TestMap::draw() const {
  // Removes the previous picture. Since every draw uses the same bitmap, a test that compares two
  // pictures must copy the first.
  zeph_context_clear(context_, kRgbWhite);
  CVDrawMap(handle_, context_, context_, 0, 0, nullptr, ZEPH_DRAW_ALL, 1);
  return bitmap();
}

}  // namespace zeph::test
