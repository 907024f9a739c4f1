/*
 * Keeps the loaded line styles and answers lookups by pen pattern, which is masked to an index
 * into the table. A load replaces the table, with an empty one if decoding fails; lookups then
 * find nothing and drawing falls back to a built-in solid line. Pointers and references into the
 * table hold until the next load or free.
 */
#include "display/styles/lines/line_styles.h"

#include "display/styles/data_file.h"
#include "frame/message.h"
#include "frame/styles/style_records.h"
#include "messages/styles.h"
#include "platform/system/loader.h"

namespace zeph {
namespace {

struct LineStyles {
  std::vector<LineStyle> table;  // empty without a file
  std::optional<int> interleavePass;
} lineStyles;

const LineStyle kBuiltInSolid = {.layers = {{{.op = LineOp::Solid}, {.op = LineOp::Restart}}}};

}  // namespace

void lsty_Load() {
  const std::string name = std::string(res_GetString(msg::DataFileName)) + ".PEN";
  lsty_LoadFrom(sty_ReadDataFile(loader_PathBesideLibrary(name), kMaxLineStyleFileSize));
}

bool lsty_LoadFrom(ByteSpan file) {
  lineStyles.table = lsty_DecodeFile(file).value_or(std::vector<LineStyle>{});
  return !lineStyles.table.empty();
}

void lsty_FreeAll() { lineStyles = {}; }

int lsty_StyleCount() {
  // Without a table the count equals the first line-style number, so a range check from that
  // number up to the count accepts nothing.
  return static_cast<int>(lineStyles.table.empty() ? kPenFirstLineStyle : lineStyles.table.size());
}

const LineStyle* lsty_FindStyle(std::uint32_t pattern) {
  const std::uint32_t number = pattern & kPenPatternMask;
  return number < lineStyles.table.size() ? &lineStyles.table[number] : nullptr;
}

const LineStyle& lsty_StyleToDraw(std::uint32_t pattern) {
  const LineStyle* style = lsty_FindStyle(pattern);
  // A pattern without a style is drawn as the table's solid one. The built-in style serves when
  // the table lacks that too.
  if (!style) style = lsty_FindStyle(kPenSolid);
  return style ? *style : kBuiltInSolid;
}

int lsty_LayerCount(std::uint32_t pattern) {
  const LineStyle* style = lsty_FindStyle(pattern);
  return style ? static_cast<int>(style->layers.size()) : 1;
}

bool lsty_CanInterleave(std::uint32_t pattern) {
  const LineStyle* style = lsty_FindStyle(pattern);
  return style && style->layers.size() >= 2 && (style->flags & kInterleavable);
}

InterleavePass::InterleavePass(int layer) : ScopedValue(lineStyles.interleavePass, layer) {}

std::optional<int> lsty_GetInterleavePass() { return lineStyles.interleavePass; }

}  // namespace zeph
