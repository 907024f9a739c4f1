// The parts of a definition that its readers and its writer share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tables/definition/statements.h"
#include "tables/registry/table_descriptor.h"

namespace zeph {

inline constexpr std::size_t kMaxPassword = 19;
inline constexpr std::size_t kMaxDescription = 256;
inline constexpr int kMaxFields = 255;
inline constexpr std::string_view kRasterTypeName = "RASTER";

// The word for a kind of storage; nothing for one that no definition can name.
std::optional<std::string_view> tab_TypeWord(const DataFile& data);

// An empty data file of the kind that a word names, with its default settings.
std::optional<DataFile> tab_DataFileOfType(std::string_view word);

// The word for a type of field, and back.
std::optional<std::string_view> tab_FieldTypeWord(ValueKind type);
std::optional<ValueKind> tab_FieldTypeOf(std::string_view word);

// A column whose width and decimals are brought within what its type allows.
ColumnDef tab_MakeField(std::string_view name, ValueKind type, int width, int decimals);

// Ties the last column to an index of the table's index file. When it cannot, the clause is remembered.
[[nodiscard]] bool tab_AttachFieldIndex(DefinitionState& state, int number, bool unique);

// The text on one line: control characters become blanks.
std::string tab_OneLine(std::string_view text);

// An expression for the text, however long, on one line.
std::string tab_TextLiteral(std::string_view text);

// The current token must be a whole number, and is taken. Unlike an expression, it cannot run on into the next.
[[nodiscard]] std::optional<int> parse_WholeNumber(ParserState& parser);

// The statements, each from the token after its first two words.
[[nodiscard]] bool parse_DefinitionTable(ParserState& parser, DefinitionState& state);
[[nodiscard]] bool parse_CreateView(ParserState& parser, DefinitionState* state);

// The lines after the header of a definition from before statements.
[[nodiscard]] bool tab_ReadOldDefinition(DefinitionState& state);

}  // namespace zeph
