// A map as a host has it, built with nothing but the public headers. Positions are longitudes and latitudes.
//
//   HostMap map;
//   const ZephLayer lakes = map.newLayer("lakes");
//   map.add(lakes, map.box({10, 40, 20, 50}, 0x0000FF), "Square");
//   map.show({0, 30, 30, 60});
//   map.draw();
//   EXPECT_EQ(map.pixelAt({15, 45}), 0x0000FF);
//
// What must not fail for a test to make sense throws, with the library's message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/map_data.h"
#include "support/temp_folder.h"
#include "zeph/zeph.h"

namespace zeph::test {

using Pixels = std::vector<std::uint32_t>;
using RowIds = std::vector<std::int32_t>;

// A record that frees its coordinate block and its key.
struct Feature : ZephFeature {
  Feature() : ZephFeature{} {}
  Feature(Feature&& other) noexcept;
  Feature& operator=(Feature other) noexcept;
  ~Feature();

  void setKey(std::string_view text, std::int16_t column = 0);
  void setSections(const std::vector<std::vector<ZephPoint32>>& sections);
  std::vector<std::vector<ZephPoint32>> sections() const;
};

class HostMap {
 public:
  explicit HostMap(int width = 400, int height = 300);
  HostMap(const HostMap&) = delete;
  HostMap& operator=(const HostMap&) = delete;
  // Closes the tables that it created or opened.
  ~HostMap();

  operator ZephMap() const { return map_; }  // NOLINT(google-explicit-constructor)
  ZephContext context() const { return context_; }
  ZephBitmap bitmap() const { return bitmap_; }

  // The messages of the map's store, which is cleared.
  std::string takeErrors() const;

  // ---- Layers. Each goes on top.

  // For a new table in `folder`, with the one column GEONAME.
  ZephLayer newLayer(const std::string& name, const ZephCoordSys* system = nullptr, std::uint8_t nameWidth = 40);
  ZephLayer openLayer(const std::string& path);

  // ---- Features in the default system. Regions are solid and have no border.

  Feature point(ZephPointD at, std::uint32_t colour = 0) const;
  Feature polyline(const std::vector<DataRing>& sections, std::uint32_t colour = 0) const;
  Feature region(const std::vector<DataRing>& rings, std::uint32_t colour = 0xC0C0C0) const;
  Feature box(const ZephRectD& rect, std::uint32_t colour = 0xC0C0C0) const;
  Feature text(ZephPointD at, std::string_view text) const;
  // A record with nothing but its system, to be filled.
  Feature blank() const;

  std::int32_t add(ZephLayer layer, Feature feature, std::string_view name = {}) const;
  void addAll(ZephLayer layer, const MapData& data) const;
  Feature get(ZephLayer layer, std::int32_t row) const;

  // ---- The view

  // In display coordinates.
  void show(const ZephRectD& rect) const;
  // On WGS 84, in metres.
  void project(std::uint16_t projection, const std::vector<double>& values) const;

  ZephPoint32 toStored(ZephPointD position) const;
  ZephPoint16 toWindow(ZephPointD position) const;

  // ---- Pixels

  // Clears the bitmap to white and draws the map with its selection.
  Pixels draw() const;
  Pixels pixels() const;
  std::uint32_t pixelAt(ZephPointD position) const;

  // Writes NAME.png into the folder that ZEPH_PICTURES names, if it is set.
  void savePicture(const std::string& name) const;

  const TempFolder folder;

 private:
  void require(bool succeeded, const char* what) const;
  ZephLayer addLayer(const std::string& alias);
  Feature poly(std::uint32_t type, const std::vector<DataRing>& sections) const;

  int width_;
  int height_;
  ZephBitmap bitmap_;
  ZephContext context_;
  ZephMap map_;
  std::int16_t system_;
  std::vector<std::string> aliases_;
};

// The ids of a list; the second frees it, and throws for a null one.
RowIds idsOf(ZephRowList list);
RowIds takeIds(ZephRowList list);

// The text of a block, which is freed; "(null)" for none.
std::string takeText(ZephMemHandle block);

// The messages of a map's store or the default one, which is cleared.
std::string takeErrors(ZephMap map = nullptr);

}  // namespace zeph::test
