// A line-style file, and a walk with one of its styles.
#include "display/styles/lines/line_styles.h"

#include "display/styles/lines/styled_shapes.h"
#include "support/canvas.h"
#include "support/fuzz.h"

void zeph::fuzz(ByteSpan input) {
  if (!lsty_LoadFrom(input)) return fuzzRequire(lsty_StyleCount() == 3, "a bad file counts as missing");

  // The first four bytes of the file mean nothing to its reader; here they choose the pen and bend the line.
  const Point16 line[] = {{2, 2}, {input[2], input[3]}, {20, 28}, {20, 28}, {-40, 9}};
  test::Canvas canvas(32, 32);
  const PenStyle pen = {.width = input[0], .pattern = input[1]};
  gdi_SetPen(canvas.state, pen);
  lsty_Polyline(canvas.state, line);
  lsty_SmoothPolyline(canvas.state, line);
  lsty_RoundRect(canvas.state, {3, 3, 28, 20}, 9, 9);
  fuzzRequire(canvas.state.tools.pen == pen && canvas.state.tools.brush == kNullBrush, "the tools are put back");
}
