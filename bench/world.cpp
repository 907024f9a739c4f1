// The countries of the world, filled and outlined at 1920 x 1080, against Cairo without anti-aliasing.
#include <cairo.h>

#include <cmath>

#include "harness.h"
#include "platform/owned.h"
#include "support/map_data.h"
#include "support/maps.h"
#include "support/objects.h"
#include "support/tables.h"
#include "support/temp_folder.h"

namespace zeph::bench {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using Ring = std::vector<DevicePoint>;

struct Shape {
  std::vector<Ring> rings;  // an outer ring, then its holes
  Rgb colour = 0;
};

// Setting the top bit of each channel keeps it at 128 or more, so that fills stand out from black
// outlines. Country 0 gets 0x1D3557 | 0x808080 = 0x9DB5D7.
Rgb colourOf(std::size_t country) { return static_cast<Rgb>((country + 1) * 0x1D3557 % 0x7F7F7F) | 0x808080; }

// Makes one shape of each polygon, so a country of many islands gives many shapes of one colour.
// Points are rounded to whole pixels here, so that both rasterisers draw from the same
// coordinates.
std::vector<Shape> inPixels(const test::MapData& world, const std::function<PointD(PointD)>& toPixels) {
  std::vector<Shape> shapes;
  for (std::size_t country = 0; country < world.size(); ++country) {
    for (const test::DataPolygon& polygon : world[country].polygons) {
      Shape& shape = shapes.emplace_back(Shape{.colour = colourOf(country)});
      for (const test::DataRing& degrees : polygon) {
        Ring& ring = shape.rings.emplace_back();
        for (const PointD point : degrees) {
          const PointD p = toPixels(point);
          ring.push_back({dev_RoundCoordinate(p.x), dev_RoundCoordinate(p.y)});
        }
      }
    }
  }
  return shapes;
}

// A shape of one ring is filled and outlined by a single call, with the pen that the context has
// at that time. So the branch for holes must put the default pen back before the next shape.
void drawOurs(DeviceContext& context, const std::vector<Shape>& shapes) {
  Ring joined;
  for (const Shape& shape : shapes) {
    context.setBrush(DeviceBrush::solid(shape.colour));
    if (shape.rings.size() == 1) {
      context.polygon(shape.rings.front());
      continue;
    }
    // Going back to the first point after each hole leaves it out of the even-odd fill.
    joined.clear();
    for (const Ring& ring : shape.rings) {
      joined.insert(joined.end(), ring.begin(), ring.end());
      joined.push_back(shape.rings.front().front());
    }
    // The joined ring also runs between the outer ring and its holes, and a pen would draw those
    // connecting lines. So it is filled without one, and each ring is outlined by itself
    // afterwards.
    context.setPen(DevicePen::none());
    context.polygon(joined);
    context.setPen({});
    for (const Ring& ring : shape.rings) context.polyline(ring);
  }
}

void drawPeer(cairo_t* cairo, const std::vector<Shape>& shapes) {
  for (const Shape& shape : shapes) {
    for (const Ring& ring : shape.rings) {
      // Starts each ring afresh, so that no line leads to it from the ring before.
      cairo_new_sub_path(cairo);
      // Whole coordinates in Cairo lie on the borders between pixels. Half a pixel more takes (10,
      // 20) to (10.5, 20.5), the centre of that pixel.
      for (const DevicePoint p : ring) cairo_line_to(cairo, p.x + 0.5, p.y + 0.5);
      cairo_close_path(cairo);
    }
    cairo_set_source_rgb(cairo, rgb_Red(shape.colour) / 255.0, rgb_Green(shape.colour) / 255.0,
                         rgb_Blue(shape.colour) / 255.0);
    // Keeps the path for the outline. The stroke below then clears it, or the next shape would be
    // added to this one.
    cairo_fill_preserve(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_stroke(cairo);
  }
}

// Reports our time against that of the peer, whose picture must be nearly the same.
void compareWithPeer(double ours, const Bitmap& picture, const std::vector<Shape>& shapes) {
  Bitmap theirs = Bitmap::create(kWidth, kHeight).value();
  // Cairo draws straight into the memory of the bitmap, which must therefore outlive the surface.
  // The stride of 1920 * 4 = 7,680 bytes needs rows that follow each other without gaps.
  const Owned<cairo_surface_t, cairo_surface_destroy> surface(
      cairo_image_surface_create_for_data(theirs.rowBytes(0).data(), CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4));
  const Owned<cairo_t, cairo_destroy> cairo(cairo_create(surface.get()));
  cairo_set_antialias(cairo.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cairo.get(), CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_width(cairo.get(), 1);
  cairo_set_line_join(cairo.get(), CAIRO_LINE_JOIN_BEVEL);  // its cheapest
  const double peer = measure([&] { drawPeer(cairo.get(), shapes); });
  // Cairo may hold drawing back, so it must be flushed before the bitmap is read directly.
  cairo_surface_flush(surface.get());

  // A hundredth of the picture is 20,736 pixels, which leaves room for the two rasterisers to
  // differ along edges.
  require(test::countDifferences(picture, theirs) < kWidth * kHeight / 100, "the two pictures agree");
  report(ours, peer);
}

// The rasteriser alone.
const Case fillWorld("fill-world", [] {
  const std::vector<Shape> shapes =
      inPixels(test::loadMapData(test::DataSet::CountriesFine, dataFolder()), [](PointD p) {
        // Spreads 360 by 180 degrees over the whole picture with north at the top: longitude 0,
        // latitude 0 comes to (960, 540).
        return PointD{(p.x + 180) * kWidth / 360, (90 - p.y) * kHeight / 180};
      });

  const auto canvas = test::newCanvas(kWidth, kHeight);
  const double ours = measure([&] { drawOurs(*canvas, shapes); });
  test::savePicture(canvas->bitmap(), "fill-world");
  compareWithPeer(ours, canvas->bitmap(), shapes);
});

// The whole way from a table on disk, where the peer starts from pixels in memory.
const Case drawWorld("draw-world", [] {
  const test::MapData world = test::loadMapData(test::DataSet::CountriesFine, dataFolder());
  std::vector<test::Row> rows;
  for (const test::DataFeature& country : world) {
    MapObject object = test::regionOf(country);
    // Before the push, rows.size() is the index of this country, so its colour is the one that
    // inPixels gives it for the peer.
    object.brush.foreColour = colourOf(rows.size());
    rows.push_back({{}, std::move(object)});
  }
  // Declared before the table, so that the folder is removed only after the table in it is closed.
  const test::TempFolder folder;
  const test::TestTable table(folder / "world", {{"id", ValueKind::Integer}}, rows);

  const test::TestMap map(kWidth, kHeight);
  map.add(*table);
  map.show({-180, -90, 180, 90});
  const double ours = measure([&] { CVDrawMap(map, map.context(), map.context(), 0, 0, nullptr, ZEPH_DRAW_ALL, 1); });
  test::savePicture(map.bitmap(), "draw-world");
  // The peer's pixels come from the map's own transformation, which is only right once show has
  // set the window.
  compareWithPeer(ours, map.bitmap(), inPixels(world, [&](PointD p) { return map.toWindow(p); }));
});

}  // namespace
}  // namespace zeph::bench
