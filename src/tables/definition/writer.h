// Writing definition files. See docs/formats/table-definition.md.
#pragma once

#include <optional>
#include <string>

#include "tables/registry/table_descriptor.h"

namespace zeph {

// Replaces the definition file, or fails and leaves it alone. A read-only table is refused.
[[nodiscard]] bool tab_WriteDefinition(TableDescriptor& descriptor);

// Writes the definition, with other clauses than its own, into a file that is being staged.
[[nodiscard]] bool tab_WriteDefinitionTo(FileHandle staged, TableDescriptor& descriptor,
                                         const DefinitionClauses& clauses);

// As in a field line, such as "decimal (8, 2)"; nothing for a type that no field can have.
std::optional<std::string> tab_FieldTypeText(ValueKind type, int width, int decimals);

}  // namespace zeph
