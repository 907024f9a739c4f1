/*
 * Decides for each object of a layer whether and in which styles it is drawn, and draws it. The
 * value themes above the layer are gathered once, at construction; chooseStyle then fills the one
 * style block that canDefer and draw read, so it has to come first for every object. Reading a row
 * can fail, find no values or succeed, and only failure stops the drawing.
 */
#include "display/drawing/layer_painter.h"

#include <span>

#include "display/drawing/dot_density.h"
#include "display/drawing/draw_object.h"
#include "display/map/layer_list.h"
#include "frame/errors.h"
#include "tables/cursors/row_cursor.h"

namespace zeph {
namespace {

RowId rowOf(const MapObject& object) { return static_cast<RowId>(object.user); }

enum class RowFound : std::uint8_t { Yes, WithoutValues, Failed };

// A row of a join whose partner is missing reads nothing, and says nothing: it has no values, like a row whose values
// are null, and is drawn as such. Only a read that failed ends the drawing.
RowFound gotoRow(TableRecord& table, RowId row) {
  // A failed move alone does not tell the two cases apart; an error pushed during it does.
  const std::uint64_t pushes = err_PushCount();
  if (cur_GotoRow(table, row)) return RowFound::Yes;
  return err_PushCount() == pushes ? RowFound::WithoutValues : RowFound::Failed;
}

}  // namespace

LayerPainter::LayerPainter(Layer& layer)
    : layer_(layer), kind_(layer_GetKind(layer)), visible_(layer_VisibleAtZoom(layer)), style_(layer.styles) {
  const bool ordinary = kind_ == DrawKind::OwnStyles || kind_ == DrawKind::LayerStyles;
  if (ordinary || kind_ == DrawKind::ValueTheme) findValueThemes();
  // An ordinary layer outside its zoom range can still have themes that show. Then only the
  // objects that one of them styles are drawn. This needs the themes, so it comes after they are
  // found.
  styledOnly_ = ordinary && !visible_ && !themes_.empty();
}

void LayerPainter::findValueThemes() {
  int position = map_GetLayerIndex(layer_.map, layer_);
  // A theme starts with itself, another layer with the one above it. From a layer at position 4
  // with themes at 3 and 2 and an ordinary layer at 1, the themes are 3 and 2, in that order.
  if (kind_ != DrawKind::ValueTheme) --position;
  for (; Layer* above = map_LayerAt(layer_.map, position); --position) {
    if (layer_GetKind(*above) != DrawKind::ValueTheme) break;
    // A host can move a layer under the theme of another table, whose rows mean nothing here.
    if (above->table == layer_.table && layer_VisibleAtZoom(*above)) themes_.push_back(above);
  }
}

LayerPainter::Choice LayerPainter::chooseStyle(const MapObject& object) {
  switch (kind_) {
    case DrawKind::Cosmetic:
    case DrawKind::OwnStyles:
    case DrawKind::ValueTheme:
    case DrawKind::GraduatedSymbols: draw_TakeOwnStyles(object, style_); break;
    // Set anew for each object, since a theme may have changed the block for the one before.
    case DrawKind::LayerStyles: style_ = layer_.styles; break;
    case DrawKind::Charts:
    case DrawKind::DotDensity: break;
    case DrawKind::Raster:
    case DrawKind::UserDraw: return Choice::Skip;
  }
  return themes_.empty() ? Choice::Draw : applyThemes(object);
}

LayerPainter::Choice LayerPainter::applyThemes(const MapObject& object) {
  const RowFound found = gotoRow(*layer_.table, rowOf(object));
  if (found == RowFound::Failed) return Choice::Failed;

  bool styled = false;
  // Without values the list is empty and no theme applies. Themes further up come later, so theirs
  // win where two set the same style.
  for (const Layer* layer : found == RowFound::Yes ? std::span(themes_) : std::span<Layer*>()) {
    if (const auto value = layer->theme->valueForRow(rowOf(object))) {
      layer->theme->applyEntryStyles(object, *value, style_);
      styled = true;
    }
  }
  return styledOnly_ && !styled ? Choice::Skip : Choice::Draw;
}

bool LayerPainter::canDefer(const MapObject& object) const {
  // Looks at the pen after the themes have been applied, so a theme can turn a plain line into a
  // layered one. Dots never defer, as their object is not drawn itself.
  return obj_IsLinearKind(object) && (style_.linePen.pattern & kPenInterleaved) != 0 && kind_ != DrawKind::DotDensity;
}

bool LayerPainter::draw(const MapObject& object) {
  if (kind_ == DrawKind::DotDensity) return drawDots(object);
  if (kind_ == DrawKind::Charts) {
    layer_.theme->drawChart(layer_.map, object, layer_.converter);
  } else {
    draw_Object(layer_.map.draw, object, layer_.converter, style_);
  }
  return true;
}

bool LayerPainter::drawDots(const MapObject& object) {
  const RowFound found = gotoRow(*layer_.table, rowOf(object));
  // A row without values gets no dots and the drawing goes on; a failed read returns false and
  // ends it.
  if (found != RowFound::Yes) return found == RowFound::WithoutValues;
  if (const auto value = layer_.theme->valueForRow(rowOf(object))) {
    const DotStyle dots = layer_.theme->dotStyle();
    draw_DotDensity(layer_.map.draw, object, layer_.converter, draw_DotCount(object, *value, dots), dots);
  }
  return true;
}

}  // namespace zeph
