/*
 * Drives the library through its C interface as a host program would: a map with a bitmap to draw
 * on, tables as layers, and features made from plain coordinates. Positions go in as the map's
 * numeric coordinates, and toStored turns them into the integers of the one coordinate system that
 * the map's new features share. Features own their memory blocks, and the map closes the tables it
 * has added. Failed calls go through require, which throws with the library's own error texts. The
 * take functions at the end copy a result and release or clear its source.
 */
#include "support/host_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace zeph::test {
namespace {

// Releases what the handle held before, so setting a key or sections again replaces the old block.
void allocate(ZephMemHandle& block, std::size_t size) {
  CVMemFree(&block);
  if (!CVMemAlloc(static_cast<std::uint32_t>(size), &block, nullptr)) throw std::bad_alloc();
}

ZephFont font(const char* face, std::int16_t size) {
  // The face name must fit the font's fixed array, as strcpy does not check.
  ZephFont result{.size = size, .backColour = 0xFFFFFF};
  std::strcpy(result.face, face);
  return result;
}

}  // namespace

// The base is copied with its raw handles, so the source has to give them up or both objects would
// free the same blocks.
Feature::Feature(Feature&& other) noexcept : ZephFeature(other) { other.block = other.keyValue = nullptr; }

// The parameter is already a separate object. After the swap it carries the old blocks away and
// frees them as it goes out of scope.
Feature& Feature::operator=(Feature other) noexcept {
  std::swap<ZephFeature>(*this, other);
  return *this;
}

Feature::~Feature() {
  CVMemFree(&block);
  CVMemFree(&keyValue);
}

void Feature::setKey(std::string_view text, std::int16_t column) {
  // The extra byte is for the terminator.
  allocate(keyValue, text.size() + 1);
  text.copy(static_cast<char*>(keyValue), text.size());
  keyColumn = column;
}

// Lays out one block: all headers first, then the points of each section in turn. For sections of
// 3 and 2 points the offsets are two headers, then two headers plus 3 points, and the size is two
// headers plus 5 points. The count has 16 bits, so there can be at most 65535 sections.
void Feature::setSections(const std::vector<std::vector<ZephPoint32>>& sections) {
  std::size_t offset = sections.size() * sizeof(ZephSection);
  std::size_t size = offset;
  for (const auto& points : sections) size += points.size() * sizeof(ZephPoint32);
  allocate(block, size);
  blockSize = static_cast<std::uint32_t>(size);
  shape.poly.sectionCount = static_cast<std::uint16_t>(sections.size());

  auto* header = static_cast<ZephSection*>(block);
  for (const auto& points : sections) {
    *header++ = {.pointCount = static_cast<std::uint32_t>(points.size()), .offset = static_cast<std::uint32_t>(offset)};
    std::copy(points.begin(), points.end(), reinterpret_cast<ZephPoint32*>(static_cast<char*>(block) + offset));
    offset += points.size() * sizeof(ZephPoint32);
  }
}

// Reads back the layout that setSections writes. Offsets count bytes from the start of the block,
// and the points are copied, so the result may outlive the feature.
std::vector<std::vector<ZephPoint32>> Feature::sections() const {
  std::vector<std::vector<ZephPoint32>> result;
  for (int i = 0; i < shape.poly.sectionCount; ++i) {
    const ZephSection& header = static_cast<const ZephSection*>(block)[i];
    const auto* points = reinterpret_cast<const ZephPoint32*>(static_cast<const char*>(block) + header.offset);
    result.emplace_back(points, points + header.pointCount);
  }
  return result;
}

HostMap::HostMap(int width, int height)
    : width_(width),
      height_(height),
      bitmap_(zeph_bitmap_create(width, height, ZEPH_BITMAP_TRUE_COLOUR)),
      context_(zeph_context_create(bitmap_)),
      map_(CVCreateMap(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height))) {
  ZephCoordSys system;
  CVInitDefaultCSYS(&system);
  // Features carry this index, and toStored converts to the same system, so that their integers
  // are read as they were meant.
  system_ = CVGetCSysIndex2(map_, &system);
}

HostMap::~HostMap() {
  // The map goes first, as its layers use the tables, and the context goes before the bitmap that
  // it draws on.
  CVDestroyMap(map_);
  for (const std::string& alias : aliases_) CVCloseTable(alias.c_str());
  zeph_context_free(context_);
  zeph_bitmap_free(bitmap_);
}

std::string HostMap::takeErrors() const { return test::takeErrors(map_); }

void HostMap::require(bool succeeded, const char* what) const {
  // The map keeps errors of its own, so both its texts and those reported without a map are
  // gathered. Reading them clears them.
  if (!succeeded) throw std::runtime_error(std::string("cannot ") + what + ": " + takeErrors() + test::takeErrors());
}

ZephLayer HostMap::addLayer(const std::string& alias) {
  // Noted before the layer is added, so the table is closed in the end even if that fails.
  aliases_.push_back(alias);
  ZephLayer layer = nullptr;
  require(CVAddLayer(map_, alias.c_str(), &layer, 0) && CVMoveLayer(map_, layer, nullptr), "add the layer");
  return layer;
}

ZephLayer HostMap::newLayer(const std::string& name, const ZephCoordSys* system, std::uint8_t nameWidth) {
  require(CVCreateTable((folder / name).c_str(), nameWidth, nullptr, system), "create the table");
  // The table's name serves as its alias here, whereas openLayer uses the one that the library
  // reports.
  return addLayer(name);
}

ZephLayer HostMap::openLayer(const std::string& path) {
  char alias[ZEPH_ALIAS_SIZE];
  require(CVOpenTable(path.c_str(), alias, sizeof alias), "open the table");
  return addLayer(alias);
}

Feature HostMap::blank() const {
  Feature feature;
  feature.system = system_;
  return feature;
}

Feature HostMap::point(ZephPointD at, std::uint32_t colour) const {
  Feature feature = blank();
  feature.type = ZEPH_FEATURE_POINT;
  feature.position = toStored(at);
  feature.shape.symbol = {.code = 33, .size = 9, .colour = colour, .font = font("Zeph Symbols", 0)};
  return feature;
}

// The type decides whether the sections are read as lines or as rings. Style is left to the
// callers.
Feature HostMap::poly(std::uint32_t type, const std::vector<DataRing>& sections) const {
  std::vector<std::vector<ZephPoint32>> stored;
  for (const DataRing& section : sections) {
    auto& points = stored.emplace_back();
    for (const ZephPointD position : section) points.push_back(toStored(position));
  }
  Feature feature = blank();
  feature.type = type;
  feature.setSections(stored);
  return feature;
}

Feature HostMap::polyline(const std::vector<DataRing>& sections, std::uint32_t colour) const {
  Feature feature = poly(ZEPH_FEATURE_POLYLINE, sections);
  feature.pen = {.style = ZEPH_PEN_SOLID, .width = 1, .colour = colour};
  return feature;
}

Feature HostMap::region(const std::vector<DataRing>& rings, std::uint32_t colour) const {
  Feature feature = poly(ZEPH_FEATURE_REGION, rings);
  feature.brush = {.pattern = ZEPH_BRUSH_SOLID, .foreColour = colour, .backColour = 0xFFFFFF};
  return feature;
}

Feature HostMap::box(const ZephRectD& r, std::uint32_t colour) const {
  // Four corners are given, without repeating the first.
  return region({{{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}}}, colour);
}

Feature HostMap::text(ZephPointD at, std::string_view text) const {
  Feature feature = blank();
  feature.type = ZEPH_FEATURE_TEXT;
  feature.position = toStored(at);
  ZephTextShape& shape = feature.shape.text = {.font = font("Arial", 14)};
  // Copies no more than the array holds, and stores the number copied. No terminator is added, so
  // the length alone marks the end.
  shape.length = static_cast<std::uint16_t>(text.copy(shape.bytes, sizeof shape.bytes));
  return feature;
}

// Takes the feature by value, so the key is attached to a feature that is freed on return. An
// empty name adds no key. Row 0 is how the library reports failure.
std::int32_t HostMap::add(ZephLayer layer, Feature feature, std::string_view name) const {
  if (!name.empty()) feature.setKey(name);
  const std::int32_t row = CVLayerAddObject(map_, layer, &feature);
  require(row != 0, "add the feature");
  return row;
}

void HostMap::addAll(ZephLayer layer, const MapData& data) const {
  for (const DataFeature& feature : data) {
    std::vector<DataRing> rings;
    // The rings of all polygons go into one region in their order: polygons of 2 rings and 1 ring
    // give a region of 3 sections.
    for (const DataPolygon& polygon : feature.polygons) rings.insert(rings.end(), polygon.begin(), polygon.end());
    add(layer, region(rings), feature.name);
  }
}

Feature HostMap::get(ZephLayer layer, std::int32_t row) const {
  Feature feature;
  require(CVLayerGetObject(map_, layer, row, &feature), "read the feature");
  return feature;
}

void HostMap::show(const ZephRectD& rect) const {
  // The flag names the part of the view to apply, so the fields left at zero here are ignored. The
  // same goes for project.
  const ZephMapView view{.rect = rect};
  require(CVSetMapView(map_, &view, ZEPH_VIEW_RECT), "set the view");
}

void HostMap::project(std::uint16_t projection, const std::vector<double>& values) const {
  ZephCSysParamBlock params{.units = ZEPH_UNIT_METRE};
  CVInitDefaultDatumInfo(&params.surface.datum);
  // Parameters that are not given stay zero, and the list must fit the array.
  std::copy(values.begin(), values.end(), params.values);
  const ZephMapView view{.display = {.projection = projection, .params = params}};
  require(CVSetMapView(map_, &view, ZEPH_VIEW_DISPLAY_SYSTEM), "set the projection");
}

// Works on its own copy of the position: first into the shared system, then to integers.
ZephPoint32 HostMap::toStored(ZephPointD position) const {
  CVNumericToSysIndex(map_, system_, &position);
  ZephPoint32 stored{};
  return *CVDoubleToPoint(&position, &stored);
}

// Depends on the view in force, so the same position gives another pixel after show or project.
ZephPoint16 HostMap::toWindow(ZephPointD position) const {
  CVNumericToSys(map_, &position);
  ZephPoint32 pixel{};
  CVDoubleToPoint(&position, &pixel);
  return {static_cast<std::int16_t>(pixel.x), static_cast<std::int16_t>(pixel.y)};
}

Pixels HostMap::draw() const {
  // Wipes the last drawing, which would otherwise show through wherever the map draws nothing.
  zeph_context_clear(context_, 0xFFFFFF);
  CVDrawMap(map_, context_, context_, 0, 0, nullptr, ZEPH_DRAW_ALL, 1);
  return pixels();
}

Pixels HostMap::pixels() const {
  // Rows follow one another, so pixel (x, y) has the index y * width + x.
  Pixels colours(static_cast<std::size_t>(width_) * height_);
  require(zeph_bitmap_read(bitmap_, colours.data(), colours.size()), "read the pixels");
  return colours;
}

// Looks at what was last drawn and does not draw. Each call reads the whole bitmap, so for many
// positions it is cheaper to call pixels once.
std::uint32_t HostMap::pixelAt(ZephPointD position) const {
  const auto [x, y] = toWindow(position);
  // A position beyond the left or right edge could otherwise yield a pixel of a neighbouring row.
  require(x >= 0 && x < width_ && y >= 0 && y < height_, "read a pixel outside the window");
  return pixels()[static_cast<std::size_t>(y) * width_ + x];
}

void HostMap::savePicture(const std::string& name) const {
  // Pictures are wanted only when the variable names a folder; otherwise this does nothing.
  const char* pictures = std::getenv("ZEPH_PICTURES");
  if (!pictures) return;
  const std::string path = std::string(pictures) + '/' + name + ".png";
  require(CVExportMapLeadTools(map_, bitmap_, context_, path.c_str(), ZEPH_IMAGE_PNG, 0), "save the picture");
}

// The 1 starts the walk and the 0 continues it from the state in the enumerator. The list remains
// the caller's.
RowIds idsOf(ZephRowList list) {
  RowIds ids;
  ZephRowEnumerator walk;
  for (auto id = CVListEnumerate(&list, 1, &walk); id != ZEPH_NO_ROW; id = CVListEnumerate(&list, 0, &walk)) {
    ids.push_back(id);
  }
  return ids;
}

// Frees the list, so the caller must not use its handle again. A null list throws, whereas
// takeText turns a null block into "(null)".
RowIds takeIds(ZephRowList list) {
  if (!list) throw std::runtime_error("there is no list");
  RowIds ids = idsOf(list);
  CVMemFree(&list);
  return ids;
}

std::string takeText(ZephMemHandle block) {
  std::string text = block ? static_cast<const char*>(block) : "(null)";
  CVMemFree(&block);
  return text;
}

std::string takeErrors(ZephMap map) {
  char text[1024] = "";
  // The text has to be fetched before the errors are cleared, so each error is reported once. It
  // is limited by the buffer.
  CVGetErrorText(map, text, sizeof text);
  CVClearErrors(map);
  return text;
}

}  // namespace zeph::test
