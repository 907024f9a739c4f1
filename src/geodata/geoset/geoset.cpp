/*
 * Loads and saves geosets as text, a header of two lines and then a key tree, and edits a layer
 * list by file name. Loading fills a copy through geoset_ReadKeys and moves it over the caller's
 * geoset at the end. Saving starts from the keys already in the file, has geoset_WriteKeys replace
 * the geoset's own branches, and writes to a replacement that is committed last.
 */
#include "geodata/geoset/geoset.h"

#include <algorithm>

#include "frame/error_store.h"
#include "frame/files/file_operations.h"
#include "frame/files/text_file.h"
#include "frame/text/strings.h"
#include "geodata/geoset/geoset_keys.h"
#include "messages/geodata.h"
#include "tables/metadata/metadata_text.h"

namespace zeph {
namespace {

constexpr std::string_view kHeaderLines[] = {"!GEOSET", "!VERSION 100"};

auto findLayer(Geoset& geoset, std::string_view file) {
  return std::ranges::find_if(
      geoset.layers, [&](const GeosetLayer& layer) { return str_EqualNoCase(str_FieldText(layer.file), file); });
}

// Compares only the start of each line, so text after "!VERSION 100" is accepted, while a line
// that is missing reads as empty and fails.
bool readHeader(FileHandle file) {
  return std::ranges::all_of(kHeaderLines, [&](std::string_view start) {
    return str_EqualNoCaseN(file_ReadLine(file).value_or(""), start, start.size());
  });
}

// A file that is missing or damaged has as many keys as can be read.
KeyTree readOldKeys(FileHandle file) {
  const DiscardErrors quiet;
  KeyTree tree;
  static_cast<void>(meta_LoadFile(tree, file));
  return tree;
}

}  // namespace

void geoset_AddLayer(Geoset& geoset, const GeosetLayer& layer, bool replace) {
  if (const auto old = findLayer(geoset, str_FieldText(layer.file)); old != geoset.layers.end()) {
    if (!replace) return;
    // The new layer must not be a reference into this list, since erasing shifts the entries.
    geoset.layers.erase(old);
  }
  // A replacement goes to the bottom, not to the place of the old entry.
  geoset.layers.push_back(layer);
}

void geoset_RemoveLayer(Geoset& geoset, std::string_view file) {
  if (const auto layer = findLayer(geoset, file); layer != geoset.layers.end()) geoset.layers.erase(layer);
}

bool geoset_Load(Geoset& geoset, std::string_view path) {
  if (path.empty() || path.size() >= ZEPH_GEOSET_TEXT_SIZE) return false;
  const File file = file_RegisterUnique(path, FileType::Text);
  if (!file) return false;
  const OpenFile open(file, FileMode::Read, FileUse::Stream);
  if (!open) return false;
  if (!readHeader(file)) {
    err_Push(Severity::Warning, msg::WrongGeodataHeader, path);
    return false;
  }

  KeyTree tree;
  // The keys are read into a copy because geoset_ReadKeys can fail part-way.
  Geoset loaded = geoset;
  if (!meta_Load(tree, file, MetadataStart::SkipToHeader) || !geoset_ReadKeys(loaded, tree)) return false;
  geoset = std::move(loaded);
  return true;
}

bool geoset_Save(const Geoset& geoset, std::string_view path) {
  if (path.empty()) return false;
  const File file = file_RegisterUnique(path, FileType::Text);
  if (!file) return fail(msg::GeodataNotSaved, path);
  KeyTree tree = readOldKeys(file);
  if (!geoset_WriteKeys(geoset, tree)) return false;

  FileReplacement out(file);
  if (!out) return fail(msg::GeodataNotSaved, path);
  for (const std::string_view line : kHeaderLines) file_WriteText(out.handle(), std::string(line) + '\n');
  meta_Save(tree, out.handle());
  return out.commit() || fail(msg::GeodataNotSaved, path);
}

}  // namespace zeph
