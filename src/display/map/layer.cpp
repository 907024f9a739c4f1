/*
 * Creates, copies and ends the layers of a map, and answers questions about their table, kind,
 * visibility and name. layer_SetTable is the one place here that changes a layer's table: it keeps
 * the reference count, the descriptor, the seamless flag and the member view in step, and the
 * other functions rely on that. For a seamless table, layer_GetTable gives the first member while
 * layer_GetMapStore gives the store of the index, so the two can belong to different tables. The
 * converter is separate and has to be rebuilt by layer_RebuildConverter when the view or the
 * coordinate system changes.
 */
#include "display/map/layer.h"

#include "csys/spaces.h"
#include "display/labels/label_settings.h"
#include "display/map/layer_theme.h"
#include "display/map/map_instance.h"
#include "display/map/map_list.h"
#include "display/map/view.h"
#include "frame/files/file.h"
#include "frame/styles/default_styles.h"
#include "frame/text/strings.h"
#include "messages/maps.h"
#include "tables/registry/hooks.h"
#include "tables/registry/registry.h"
#include "tables/seamless/seamless.h"

namespace zeph {
namespace {

// Of a seamless table that of its index, whichever member is current.
TableDescriptor* ownObjectDescriptor(const TableRecord& table) {
  return table.objectTable != 0 ? tab_GetMainDescriptor(table) : nullptr;
}

// An image is shown from a twentieth to twenty times the zoom at which 500 of its pixels fill the window.
void setRasterZoomRange(Layer& layer, const MapStore& store) {
  constexpr double kPixelsInView = 500;
  constexpr double kRangeFactor = 20;
  constexpr int kDigits = 2;
  const CoordSys& system = mapf_GetCoordSys(store);
  const PointD centre = xform_SysIntToNative(rect_Center32(mapf_GetBounds(store).value_or(Rect32{})), system);
  // With 25 pixels to the kilometre at the centre, 500 pixels span 20 km, which gives limits of 1
  // and 400 km. The scale varies over a projected image, hence the centre.
  const double zoom =
      unit_Convert(layer.zoomUnit, kPixelsInView / csys_PointScale(system, centre), csys_GetUnits(system));
  layer.zoomMinimum = map_RoundZoom(zoom / kRangeFactor, kDigits, kUnlimitedDecimals);
  layer.zoomMaximum = map_RoundZoom(zoom * kRangeFactor, kDigits, kUnlimitedDecimals);
}

DrawKind kindOfTheme(ThemeType type) {
  switch (type) {
    case ThemeType::BarCharts:
    case ThemeType::PieCharts: return DrawKind::Charts;
    case ThemeType::GraduatedSymbols: return DrawKind::GraduatedSymbols;
    case ThemeType::DotDensity: return DrawKind::DotDensity;
    case ThemeType::Ranges:
    // These share the result below the switch. There is no default case, so a compiler that checks
    // enums can point out a new theme type.
    case ThemeType::IndividualValues: break;
  }
  return DrawKind::ValueTheme;
}

std::string_view nameOf(const TableRecord* table) { return table ? std::string_view(table->name) : ""; }

}  // namespace

// Starts with the older default styles; layer_NewFromTable replaces them once there is a table.
Layer::Layer(MapInstance& owner)
    : LayerSettings{.styles = sty_Defaults().oldLayer}, map(owner), handle(layer_NewHandle()) {}

Layer::~Layer() {
  // The order matters: the labels take themselves off the map through this layer, and the table is
  // given up only when neither they nor the theme need it.
  labels.reset();
  theme.reset();
  layer_SetTable(*this, nullptr);
}

void layer_SetTable(Layer& layer, TableRecord* table) {
  if (table) {
    // Counted before the previous table is released, so that setting the same table again cannot
    // drop its last reference.
    ++table->refCount;
    if (tab_IsAuxKind(*table)) table->userOpen = false;  // No host can close it.
  }
  const TableRef previous = std::exchange(layer.heldTable_, table);
  layer.table = table;
  layer.descriptor = table ? ownObjectDescriptor(*table) : nullptr;
  layer.seamless = table && table->layerKind == TableKind::Seamless;
  layer.members = layer.seamless ? std::make_unique<SeamlessView>(*table) : nullptr;
  // Comes last, when the layer no longer points to the old table or holds a view of its members.
  if (previous) tab_Release(*previous, Release::Reference);
}

std::unique_ptr<Layer> layer_NewFromTable(MapInstance& map, TableRecord* table) {
  auto layer = std::make_unique<Layer>(map);
  // Without a table this is a user-draw layer, which keeps the constructor's settings.
  if (!table) return layer;

  // Has to precede the calls below, which find the map store and the coordinate system through the
  // descriptor set here.
  layer_SetTable(*layer, table);
  layer->drilldown = table->layerKind == TableKind::Drilldown;
  if (layer->drilldown && tab_Hooks().loadInitialLevel) tab_Hooks().loadInitialLevel(*table);
  layer->styles = sty_Defaults().layer;
  if (table->layerKind == TableKind::Raster) {
    // Assigned, not added: a raster layer starts out not selectable.
    layer->flags = LayerFlags::ZoomLayering;
    if (const MapStore* store = layer_GetMapStore(*layer)) setRasterZoomRange(*layer, *store);
  } else {
    layer->flags = LayerFlags::Selectable;
    layer->zoomUnit = csys_GetDisplayUnits(layer_GetCoordSys(*layer)).distance;
  }
  return layer;
}

std::unique_ptr<Layer> layer_Duplicate(const Layer& source) {
  // The copy gets a handle of its own here, and below its own reference to the table.
  auto layer = std::make_unique<Layer>(source.map);
  layer_CopyInto(*layer, source);
  layer_SetTable(*layer, source.table);
  layer->converter = source.converter;
  layer->drilldown = source.drilldown;
  return layer;
}

void layer_CopyInto(Layer& target, const LayerSettings& source) {
  if (layer_IsCosmetic(target)) {
    constexpr LayerFlags kCopied = LayerFlags::Editable | LayerFlags::Selectable;
    // A cosmetic layer takes over these two flags and nothing else; its other flags, styles and
    // zoom limits stay.
    target.flags = (target.flags & ~kCopied) | (source.flags & kCopied);
  } else {
    static_cast<LayerSettings&>(target) = source;
  }
}

void layer_RebuildConverter(Layer& layer) {
  layer.converter = xform_BuildConverter(layer.map.view.display, layer_GetCoordSys(layer));
  const MapStore* store = layer_GetMapStore(layer);
  // A store implies a table, since layer_SetTable leaves the descriptor null without one.
  if (!store || layer.table->layerKind != TableKind::Raster) return;
  // For an image a second step leads on from its coordinate system to its own rectangle.
  if (const auto image = mapf_GetBounds(*store)) layer.converter = xform_BuildRectConverter(layer.converter, *image);
}

DrawKind layer_GetKind(const Layer& layer) {
  // The theme is asked first, so a themed layer is never reported here by its table.
  // layer_GetExportedKind puts the cosmetic and table tests before it.
  if (layer.theme) return kindOfTheme(layer.theme->themeType());
  if (layer_IsCosmetic(layer)) return DrawKind::Cosmetic;
  if (!layer.table) return DrawKind::UserDraw;
  if (layer_IsRaster(layer)) return DrawKind::Raster;
  return layer.displayMode == DisplayMode::OwnStyles ? DrawKind::OwnStyles : DrawKind::LayerStyles;
}

int layer_GetExportedKind(const Layer& layer) {
  if (layer_IsCosmetic(layer)) return ZEPH_LAYER_COSMETIC;
  if (!layer.table) return ZEPH_LAYER_USER_DRAW;
  if (layer.theme) return ZEPH_LAYER_THEME;
  // Stands before the seamless test, so a seamless table whose first member is a raster is
  // reported as raster.
  if (layer_IsRaster(layer)) return ZEPH_LAYER_RASTER;
  if (layer_IsSeamless(layer)) return ZEPH_LAYER_SEAMLESS;
  if (layer.drilldown) return ZEPH_LAYER_DRILLDOWN;
  return layer_IsPlainVector(layer) ? ZEPH_LAYER_ORDINARY : ZEPH_LAYER_UNKNOWN;
}

bool layer_IsRaster(const Layer& layer) {
  const TableRecord* table = layer_GetTable(layer);
  return table && table->layerKind == TableKind::Raster;
}

bool api_IsValueThemeLayer(const Layer& layer) {
  const DrawKind kind = layer_GetKind(layer);
  return kind == DrawKind::ValueTheme || kind == DrawKind::DotDensity;
}

bool layer_VisibleAtZoom(const Layer& layer) {
  if (layer.displayMode == DisplayMode::Hidden) return false;
  if (!has(layer.flags, LayerFlags::ZoomLayering)) return true;

  const UnitFormat& format = layer.map.view.distanceFormat;
  // Rounded in the unit of display before converting, so the limits are compared with the zoom as
  // shown: if 4.996 is rounded to 5, a layer with a minimum of 5 is visible.
  const double rounded = map_RoundZoom(layer.map.view.zoomAtLastChange, format);
  const double zoom = layer.zoomUnit == format.units ? rounded : unit_Convert(layer.zoomUnit, rounded, format.units);
  return zoom >= layer.zoomMinimum && zoom <= layer.zoomMaximum;
}

TableRecord* layer_GetTable(const Layer& layer) {
  TableRecord* member = layer_IsSeamless(layer) ? seam_FirstMember(*layer.table) : nullptr;
  // A seamless table without a first member stands for itself; the result is null only for a layer
  // without a table.
  return member ? member : layer.table;
}

MapStore* layer_GetMapStore(const Layer& layer) {
  if (!layer.descriptor || (layer.table && layer.table->closed)) return nullptr;
  MapStore& store = layer.descriptor->mapStore;
  return store.kind == MapStoreKind::None ? nullptr : &store;
}

CoordSys layer_GetCoordSys(const Layer& layer) {
  const MapStore* store = layer_GetMapStore(layer);
  return store ? mapf_GetCoordSys(*store) : csys_InitDefaultPlane();
}

bool layer_SharesTable(const Layer& layer, const TableRecord* other) {
  // A missing table on either side counts as shared, and testing for that first keeps the later
  // tests from following a null pointer. A seamless layer also shares the tables that are its
  // members.
  return !layer.table || !other || layer.table == other || tab_HasMemberId(*layer.table, other->id);
}

std::string layer_GetDisplayName(const Layer& layer, std::size_t limit) {
  if (layer_IsCosmetic(layer)) return std::string(str_Truncate(res_GetString(msg::CosmeticLayerName), limit));
  if (!layer.theme) return std::string(str_Truncate(nameOf(layer.table), limit));

  // The number is kept and the name gives way: with a limit of 10, "Customers" and number 1 become
  // "Custome(1)". Cutting the number to the limit first keeps the subtraction below from going
  // under zero.
  const std::string number = str_Format("(%d)", layer.themeNumber).substr(0, limit);
  return std::string(str_Truncate(nameOf(layer.theme->themeTable()), limit - number.size())) + number;
}

std::string api_GetLayerFilePath(const Layer& layer) {
  if (!layer.table || layer.table->closed || layer.table->bases.empty()) return {};
  const TableRecord& table = *layer.table;
  // A join view is known by the file of the view, any other table by the definition of its first
  // base, which is why an empty list returned early.
  const FileHandle file = table.tableType == TableType::JoinView ? table.viewFile : table.bases.front()->definitionFile;
  return file == FileHandle::None ? std::string() : file_GetPath(file);
}

ObjectClass layer_GetDominantKind(TableRecord& table) {
  const TableDescriptor* descriptor = ownObjectDescriptor(table);
  if (!descriptor) return ObjectClass::Points;

  const auto& counts = descriptor->mapStore.header.counts;
  const auto most = std::max({counts.points, counts.lines, counts.regions, counts.others});
  // Ties go to the earlier test: 5 lines and 5 regions count as lines, and a table with no objects
  // at all as points.
  if (counts.points == most) return ObjectClass::Points;
  if (counts.lines == most) return ObjectClass::Lines;
  return counts.regions == most ? ObjectClass::Regions : ObjectClass::Other;
}

}  // namespace zeph
