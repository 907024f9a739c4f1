/*
 * Works out how far a drawn object reaches past its coordinates, by its symbol if it has one and
 * by its pen if not, and grows the object's converted bounds by that much. The corners of a
 * displayed text are found on another path, from its display rectangle turned by its angle.
 */
#include "display/drawing/object_marks.h"

#include <algorithm>

#include "display/styles/lines/pen_widths.h"
#include "display/styles/symbols/point_symbols.h"
#include "display/styles/text/state_measurer.h"
#include "geometry/text/text_frame.h"

namespace zeph {
namespace {

constexpr int kArrowWidthCode = kPenFirstPointWidth + 40;  // 4 points

int penReach(const MapObject& object) {
  if (object.kind() != ObjType::Text) return lsty_WidthOf(object.pen.width);

  const LabelLineKind line = object.text().labelLine;
  // The pen of a text counts for its label line alone, so without one the reach is 0 however wide
  // that pen is.
  if (line == LabelLineKind::None) return 0;
  return lsty_WidthOf(object.pen.width) + (line == LabelLineKind::Arrow ? lsty_WidthOf(kArrowWidthCode) : 0);
}

}  // namespace

DeviceSize draw_ObjectMarkSize(DrawState& state, const MapObject& object) {
  if (const SymbolStyle* symbol = obj_GetSymbol(object)) {
    const auto [width, height] = font_GetSymbolHalfSize(state, *symbol);
    return {std::max(width, 0), std::max(height, 0)};
  }
  const int reach = std::max(penReach(object), 0);
  return {reach, reach};
}

Rect32 draw_ObjectWindowRect(DrawState& state, const MapObject& object, const CSysConverter& converter) {
  const auto [width, height] = draw_ObjectMarkSize(state, object);
  return rect_Inflate32(xform_SysRectToDeviceInt(object.mbr, converter), width, height);
}

std::array<PointD, 4> draw_DisplayedTextCorners(DrawState& state, const MapObject& text,
                                                const CSysConverter& converter) {
  StateMeasurer fonts(state);
  return txt_RotateRect(txt_GetDisplayRect(fonts, text, converter, false), text.text().angle);
}

}  // namespace zeph
