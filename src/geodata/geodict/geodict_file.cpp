/*
 * Converts a geodictionary to and from a file of tagged chunks, each a four-character tag, a
 * length and a body. Behind the header comes one chunk per geotable, which holds an info chunk and
 * then a chunk of geoset names. The reading and writing functions mirror each other field by
 * field, so a change to one needs the same change in the other. Loading collects the geotables
 * apart and adds them at the end, and saving builds all bytes in memory before it touches the
 * file.
 */
#include "geodata/geodict/geodict_file.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/files/file_operations.h"
#include "frame/files/path.h"
#include "messages/geodata.h"

namespace zeph {
namespace {

constexpr std::string_view kMagic = "TCDG";
constexpr std::uint32_t kVersion = 100;
constexpr std::size_t kTagSize = 4;
constexpr std::string_view kGeoTableTag = "LBTG";
constexpr std::string_view kInfoTag = "ITGG";
constexpr std::string_view kGeosetsTag = "TESG";

// ---- Reading

bool readHeader(ByteReader& in) {
  // The header carries the tag twice. The first is compared and the second skipped, with the
  // version behind them.
  const std::string_view magic = asText(in.bytes(kTagSize));
  in.skip(kTagSize);
  return in.u32() == kVersion && magic == kMagic;
}

// Moves to the body of the next chunk with the tag.
bool skipToChunk(ByteReader& in, std::string_view tag) {
  // Chunks with other tags are passed over by their length. The length of the chunk that was found
  // is not skipped, so the reader stands at its body and chunks nested in it can be found the same
  // way.
  for (;;) {
    const std::string_view found = asText(in.bytes(kTagSize));
    const std::uint32_t length = in.u32();
    // Tested after both reads, so a tag without its full length also counts as the end.
    if (in.ranOut()) return false;
    if (found == tag) return true;
    in.skip(length);
  }
}

// Fails for a text without a terminator, or too long for the field.
bool readText(ByteReader& in, std::span<char> field) {
  // The size byte counts the terminator: "ROADS" is stored with size 6 and must read back as 5
  // characters. A size of 0 fails, and so does a text that would leave no room for the terminator
  // in the field.
  const std::size_t size = in.u8();
  const std::string_view text = in.text(size);
  str_CopyN(field, text);
  return !in.ranOut() && text.size() < std::min(size, field.size());
}

bool readKeys(ByteReader& in, GeoKeySet& keys) {
  keys.count = in.i16();
  // The count comes from the file and bounds the writes into the fixed arrays below, so it is
  // checked before the loop.
  if (keys.count < 0 || keys.count > ZEPH_GEO_MAX_KEYS) return false;
  for (int i = 0; i < keys.count; ++i) {
    keys.indexNumber[i] = in.u16();
    keys.width[i] = in.u8();
    keys.type[i] = in.u16();
  }
  return true;
}

bool readInfo(ByteReader& in, GeoTableInfo& info) {
  if (!readText(in, info.tablePath) || !readText(in, info.description)) return false;
  info.objectKind = in.u16();
  if (!readKeys(in, info.keys) || !readKeys(in, info.refinedKeys)) return false;
  info.compressedPoints = in.u16();
  return readText(in, info.refiningFile) && readText(in, info.searchFormat);
}

bool readGeoTable(ByteReader& in, GeoTable& geotable) {
  // The info chunk has to come before the geosets, since the search only moves forward.
  if (!skipToChunk(in, kInfoTag) || !readInfo(in, geotable.info) || !skipToChunk(in, kGeosetsTag)) return false;
  for (int count = in.u16(); count > 0; --count) {
    std::array<char, ZEPH_GEO_TEXT_SIZE> name{};
    if (!readText(in, name)) return false;
    geotable_AddGeosetName(geotable, name.data());
  }
  return !in.ranOut();
}

// ---- Writing. Each part fails for what the format cannot hold.

template <class Body>
bool writeChunk(ByteWriter& out, std::string_view tag, Body writeBody) {
  // The length is not known until the body is written, so a zero holds its place and is
  // overwritten afterwards. It counts the body alone, without tag and length. When the body fails
  // the zero stays, and the caller has to drop the bytes.
  out.bytes(asBytes(tag));
  const std::size_t lengthAt = out.position();
  out.u32(0);
  const std::size_t start = out.position();
  if (!writeBody()) return false;

  const std::size_t end = out.position();
  out.seek(lengthAt);
  out.u32(static_cast<std::uint32_t>(end - start));
  // Back to the end, or the next chunk would overwrite this body.
  out.seek(end);
  return true;
}

bool writeText(ByteWriter& out, std::string_view text) {
  const std::size_t size = text.size() + 1;
  out.u8(static_cast<std::uint8_t>(size));
  out.text(text, size);
  // One byte holds the size with its terminator, so 254 characters are the most. A longer text has
  // already been written with a cut size by now, and the failure makes the whole save stop.
  return size <= UINT8_MAX;
}

// The field's last character is left out, because readText demands room for a terminator.
bool writeField(ByteWriter& out, std::span<const char> field) {
  return writeText(out, str_FieldText(field.first(field.size() - 1)));
}

bool writeKeys(ByteWriter& out, const GeoKeySet& keys) {
  if (keys.count < 0 || keys.count > ZEPH_GEO_MAX_KEYS) return false;
  out.i16(keys.count);
  for (int i = 0; i < keys.count; ++i) {
    out.u16(keys.indexNumber[i]);
    out.u8(keys.width[i]);
    out.u16(keys.type[i]);
  }
  return true;
}

bool writeInfo(ByteWriter& out, const GeoTableInfo& info) {
  if (!writeField(out, info.tablePath) || !writeField(out, info.description)) return false;
  out.u16(info.objectKind);
  if (!writeKeys(out, info.keys) || !writeKeys(out, info.refinedKeys)) return false;
  out.u16(info.compressedPoints);
  return writeField(out, info.refiningFile) && writeField(out, info.searchFormat);
}

bool writeGeosetNames(ByteWriter& out, const std::vector<std::string>& names) {
  // The count may be cut here, but the test below then fails the save.
  out.u16(static_cast<std::uint16_t>(names.size()));
  return names.size() <= UINT16_MAX &&
         std::ranges::all_of(names, [&](const std::string& name) { return writeText(out, name); });
}

bool writeGeoTable(ByteWriter& out, const GeoTable& geotable) {
  return writeChunk(out, kGeoTableTag, [&] {
    return writeChunk(out, kInfoTag, [&] { return writeInfo(out, geotable.info); }) &&
           writeChunk(out, kGeosetsTag, [&] { return writeGeosetNames(out, geotable.geosetNames); });
  });
}

}  // namespace

bool geodict_Load(GeoDict& geodict, std::string_view path) {
  if (path.size() > kMaxGeoText) {
    err_Push(Severity::Warning, msg::GeodictNameTooLong, path);
    return false;
  }
  const File file = file_RegisterUnique(path, FileType::Any);
  const std::optional<Bytes> bytes = file ? file_ReadAll(file) : std::nullopt;
  if (!bytes) return false;

  ByteReader in(*bytes);
  if (!readHeader(in)) {
    err_Push(Severity::Warning, msg::WrongGeodataHeader, path);
    return false;
  }

  // Filled apart from the geodictionary, so that damage in a later geotable leaves it unchanged.
  std::vector<std::shared_ptr<GeoTable>> loaded;
  // Running out of chunks is the normal end of the file, not an error.
  while (skipToChunk(in, kGeoTableTag)) {
    GeoTable& geotable = *loaded.emplace_back(std::make_shared<GeoTable>());
    // Not stored in the file: it is the directory the geodictionary was loaded from.
    geotable.directory = path_SplitName(path).directory;
    if (!readGeoTable(in, geotable)) return false;
  }
  // Paths are not compared with those already there, so loading a file twice lists its geotables
  // twice, and lookups give the first.
  geodict.tables.insert(geodict.tables.end(), loaded.begin(), loaded.end());
  return true;
}

bool geodict_Save(const GeoDict& geodict, std::string_view path) {
  Bytes bytes;
  ByteWriter out = ByteWriter::appendingTo(bytes);
  out.bytes(asBytes(kMagic));
  out.bytes(asBytes(kMagic));
  out.u32(kVersion);
  for (const auto& geotable : geodict.tables) {
    // Returns before the file is registered or opened, so a geotable that does not fit the format
    // costs nothing on disk.
    if (!writeGeoTable(out, *geotable)) return fail(msg::GeoTableNotStorable, geotable->path());
  }

  const File file = file_RegisterUnique(path, FileType::Any);
  if (!file) return fail(msg::GeodataNotSaved, path);
  FileReplacement replacement(file);
  // The steps run in this order and stop at the first failure, so the new content is committed
  // only after all of it was written.
  const bool saved = replacement && file_Write(replacement.handle(), bytes) && replacement.commit();
  return saved || fail(msg::GeodataNotSaved, path);
}

}  // namespace zeph
