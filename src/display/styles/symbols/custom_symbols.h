// The library's table of custom bitmap symbols, read from the ".BMP" files of the custom-symbol folder beside the
// library. It is sorted by name, and names ignore case. Files that cannot be used are passed over without a message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/styles/style_records.h"
#include "platform/device/bitmap.h"

namespace zeph {

inline constexpr int kMaxCustomSymbols = 256;

struct CustomSymbol {
  StyleName name;
  std::int64_t fileTime = 0;
  Bitmap picture;
  Bitmap mask;  // white where the picture is white, black elsewhere
};

// Adds the files that are not in the table yet.
void sym_LoadAll();
// The same, and reads again the files that have changed. A symbol whose file is gone stays.
void sym_RefreshFromFolder();
void sym_ReloadAll();
void sym_FreeAll();

int sym_GetCount();
// Empty for an index outside the table.
std::string_view sym_GetSymbolName(int index);

// These give null for a symbol that is not there. What they give is valid until the table changes.
const CustomSymbol* sym_GetByIndex(int index);
const CustomSymbol* sym_FindSymbol(std::string_view name);
// Also looks for a file of that name in the folder; a name that could lead out of the folder finds none.
const CustomSymbol* sym_FindOrLoad(std::string_view name);

// For tests: takes the symbols from another folder, or from the usual one again when the path is empty.
void sym_UseFolder(std::string path);

}  // namespace zeph
