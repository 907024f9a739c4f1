// Reading definition files. See docs/formats/table-definition.md.
#pragma once

#include "tables/definition/statements.h"

namespace zeph {

// Reads the header of the descriptor's definition file and runs its body, with relative paths starting from its folder.
[[nodiscard]] bool tab_ReadDefinition(DefinitionState& state);

}  // namespace zeph
