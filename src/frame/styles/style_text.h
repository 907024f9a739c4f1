// Style records written as the clauses of the statement language.
#pragma once

#include <string>

#include "frame/styles/style_records.h"

namespace zeph {

// `Pen (width, pattern, colour)`
std::string sty_PenClauseText(const PenStyle& pen);

// `Brush (pattern, fore, back)`; a transparent brush has no back colour.
std::string sty_BrushClauseText(const BrushStyle& brush);

// `Font ("face",style word,size,fore,back)`; only a font with a box or a halo has a back colour.
std::string sty_FontClauseText(const FontStyle& font);

}  // namespace zeph
