// The statements of definition files: "definition table", "open table", "create view" and the metadata section.
#pragma once

#include <cstdint>
#include <string_view>

#include "tables/registry/table_ref.h"

namespace zeph {

class ParserState;
struct TableDescriptor;

enum class DefinedKind : std::uint8_t { Nothing, Stored, View, Raster };

// The definition file that is being read, and what it has defined so far.
struct DefinitionState {
  // Filled in by the statements. It comes with its name, its definition file and its index file, if there is one.
  TableDescriptor& descriptor;
  bool quietIndexes = false;  // An index that cannot be set up is not worth a note.

  DefinedKind kind = DefinedKind::Nothing;
  TableRef view;
};

// Runs statements up to the first that fails. True when all ran and no error was pushed. `state` is null outside a
// definition file.
[[nodiscard]] bool parse_RunStatements(ParserState& parser, DefinitionState* state);

[[nodiscard]] bool cmd_RunStatementText(std::string_view text);

}  // namespace zeph
