// The forms in which hosts see pens, brushes, fonts and symbols.
#pragma once

#include "frame/styles/style_records.h"
#include "zeph/styles.h"

namespace zeph {

using ApiPen = ZephPen;
using ApiBrush = ZephBrush;
using ApiFont = ZephFont;
using ApiSymbol = ZephSymbol;
using ApiStyleSet = ZephStyleSet;
using SelectionTools = ZephSelectionTools;

// Names need not be terminated.
[[nodiscard]] PenStyle api_PenFromRecord(const ApiPen& record);
[[nodiscard]] BrushStyle api_BrushFromRecord(const ApiBrush& record);
[[nodiscard]] FontStyle api_FontFromRecord(const ApiFont& record);
// What the record's kind does not describe is taken from `symbol`.
[[nodiscard]] SymbolStyle api_SymbolFromRecord(const ApiSymbol& record, SymbolStyle symbol = {});

// These write into the host's record, and leave alone its reserved bytes and the fields of the other kind of symbol.
void api_PenToRecord(ApiPen& record, const PenStyle& pen);
void api_BrushToRecord(ApiBrush& record, const BrushStyle& brush);
void api_FontToRecord(ApiFont& record, const FontStyle& font);
void api_SymbolToRecord(ApiSymbol& record, const SymbolStyle& symbol);

}  // namespace zeph
