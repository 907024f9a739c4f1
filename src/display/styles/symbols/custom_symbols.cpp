/*
 * Keeps one program-wide vector of decoded symbols, sorted by name, and fills it from a folder
 * either in a full scan or one file at a time on demand. Both ways end in addSymbol, which reads
 * and decodes the file, derives the mask and inserts the entry at its sorted place. Lookups by
 * name are binary searches over that same order, so nothing may be added to the table except at
 * placeOf.
 */
#include "display/styles/symbols/custom_symbols.h"

#include <algorithm>

#include "display/styles/data_file.h"
#include "display/styles/symbols/symbol_file.h"
#include "frame/files/path.h"
#include "frame/message.h"
#include "frame/text/strings.h"
#include "messages/styles.h"
#include "platform/system/file_system.h"
#include "platform/system/loader.h"

namespace zeph {
namespace {

struct CustomSymbols {
  std::vector<CustomSymbol> table;
  std::string folder;  // empty for the usual one
} symbols;

std::string folderPath() {
  return symbols.folder.empty() ? loader_PathBesideLibrary(res_GetString(msg::CustomSymbolFolder)) : symbols.folder;
}

bool comesBefore(std::string_view a, std::string_view b) { return str_CompareNoCase(a, b) < 0; }

// Where the name stands in the table, or would.
auto placeOf(const StyleName& name) {
  return std::partition_point(symbols.table.begin(), symbols.table.end(),
                              [&](const CustomSymbol& symbol) { return comesBefore(symbol.name.view(), name.view()); });
}

CustomSymbol* find(const StyleName& name) {
  const auto place = placeOf(name);
  // The place found is the first entry that does not come before the name. It is a match only if
  // the name does not come before it either.
  return place != symbols.table.end() && !comesBefore(name.view(), place->name.view()) ? &*place : nullptr;
}

std::int64_t fileTimeOf(const std::string& path) {
  const auto status = sys_FileStatus(path);
  // Without a status the time is 0, which a refresh does not take as newer than a real time.
  return status ? status->modifiedNanoseconds : 0;
}

// The name must not be in the table.
const CustomSymbol* addSymbol(const std::string& path, const StyleName& name) {
  // A full table is noticed before the file is read. A reload erases the old entry first, so it
  // still finds room.
  if (sym_GetCount() == kMaxCustomSymbols) return nullptr;

  // Taken before the contents: a file rewritten in between keeps the earlier time and is read
  // again at the next refresh.
  const std::int64_t fileTime = fileTimeOf(path);
  auto picture = sym_DecodeBitmap(sty_ReadDataFile(path, kSymbolFileLimit));
  if (!picture) return nullptr;

  // Must come before the insertion, which moves the picture away.
  Bitmap mask = picture->maskOf(kWhite);
  return &*symbols.table.insert(placeOf(name), {name, fileTime, std::move(*picture), std::move(mask)});
}

enum class ChangedFiles { Keep, Reload };

void scanFolder(ChangedFiles changed) {
  const std::string folder = folderPath();
  std::vector<std::string> files = path_ListFiles(folder, ".BMP");
  // With sorted files it is the order of names, not of the listing, that decides which ones get in
  // before the table is full.
  std::stable_sort(files.begin(), files.end(), comesBefore);

  for (const std::string& file : files) {
    const std::string path = folder + '/' + file;
    const StyleName name(file);
    if (const CustomSymbol* known = find(name)) {
      if (changed == ChangedFiles::Keep || fileTimeOf(path) <= known->fileTime) continue;
      // addSymbol needs the name to be absent. From here `known` is no longer valid, and if the
      // changed file does not decode, the symbol is gone.
      symbols.table.erase(placeOf(name));
    }
    addSymbol(path, name);
  }
}

// Names come from the data of tables, which must not choose the files that are read.
bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find(':') == std::string_view::npos &&
         path_SplitName(name).directory.empty();
}

}  // namespace

void sym_LoadAll() { scanFolder(ChangedFiles::Keep); }

void sym_RefreshFromFolder() { scanFolder(ChangedFiles::Reload); }

void sym_ReloadAll() {
  sym_FreeAll();
  sym_LoadAll();
}

// Assigning a new vector also gives the storage back, which clear() would not.
void sym_FreeAll() { symbols.table = std::vector<CustomSymbol>(); }

int sym_GetCount() { return static_cast<int>(symbols.table.size()); }

std::string_view sym_GetSymbolName(int index) {
  const CustomSymbol* symbol = sym_GetByIndex(index);
  return symbol ? symbol->name.view() : std::string_view();
}

const CustomSymbol* sym_GetByIndex(int index) {
  return index >= 0 && index < sym_GetCount() ? &symbols.table[index] : nullptr;
}

const CustomSymbol* sym_FindSymbol(std::string_view name) { return find(StyleName(name)); }

const CustomSymbol* sym_FindOrLoad(std::string_view name) {
  if (const CustomSymbol* symbol = sym_FindSymbol(name)) return symbol;
  // Checked only after the table, since a search there opens no file.
  if (!isPlainFileName(name)) return nullptr;
  return addSymbol(path_Resolve(folderPath() + '/' + std::string(name)), StyleName(name));
}

// The table is left alone: entries from the former folder stay until sym_FreeAll or sym_ReloadAll.
void sym_UseFolder(std::string path) { symbols.folder = std::move(path); }

}  // namespace zeph
