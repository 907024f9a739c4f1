/*
 * Turns the front of a map file into the fields of MapFile and MapStoreHeader, and back. Reading
 * goes by the version: it fixes the header's length and which of two forms of coordinate system is
 * decoded, after which the record lengths and style tables are loaded. A new header is written
 * with both forms. Later writes patch the roots, bounds, counts and style counts into a copy of
 * storedHeader, so the coordinate system goes back as it was read.
 */
#include "tables/map_file/header.h"

#include <algorithm>
#include <cmath>

#include "messages/map_store.h"
#include "platform/system/log.h"

namespace zeph {
namespace {

constexpr std::uint32_t kHeaderPosition = 256;
constexpr std::uint32_t kMagic = 42424242;
constexpr std::uint16_t kBlockSize = 512;
constexpr std::uint32_t kMinBlockSize = 256;  // holds any two records

// Each version adds to the header of the one before.
constexpr std::uint16_t kProjectionVersion = 200;
constexpr std::uint16_t kFullDatumVersion = 400;
constexpr std::uint16_t kAffineVersion = 500;
constexpr std::uint16_t kCurrentVersion = kAffineVersion;

// Every version before the first with a projection has the first header; from then on one in a hundred is known.
constexpr std::uint16_t kFirstVersion = 100;
constexpr std::uint16_t kVersionStep = 100;

// So 150 is known and has the first header, 300 is known too, and 250 and 600 are refused.
constexpr bool isKnownVersion(std::uint16_t version) {
  if (version < kProjectionVersion) return version >= kFirstVersion;
  return version % kVersionStep == 0 && version <= kCurrentVersion;
}

constexpr std::uint32_t kFirstHeaderLength = 105;
constexpr std::uint32_t kProjectionHeaderLength = 216;
constexpr std::uint32_t kFullDatumHeaderLength = 256;
constexpr std::uint32_t kAffineHeaderLength = 312;

// Version 300 shares the 216 bytes of version 200, which end after three datum fields (192 + 3 *
// 8). Version 400 holds all eight (192 + 8 * 8 = 256), and 500 adds six affine numbers (264 + 6 *
// 8 = 312).
constexpr std::uint32_t headerLength(std::uint16_t version) {
  if (version >= kAffineVersion) return kAffineHeaderLength;
  if (version >= kFullDatumVersion) return kFullDatumHeaderLength;
  return version >= kProjectionVersion ? kProjectionHeaderLength : kFirstHeaderLength;
}

// Offsets in the header at which runs of fields begin.
constexpr std::size_t kUnitsFactorAt = 8;
constexpr std::size_t kBoundsAt = 16;
constexpr std::size_t kOldUnitsAt = 94;
constexpr std::size_t kTreeDepthAt = 95;
constexpr std::size_t kScaleExponentAt = 96;
constexpr std::size_t kAxisCodeAt = 97;
constexpr std::size_t kIsLonLatAt = 98;
constexpr std::size_t kTableVersionAt = 99;
constexpr std::size_t kStyleCountsAt = 100;
constexpr std::size_t kProjectionAt = 109;
constexpr std::size_t kParametersAt = 144;
constexpr std::size_t kDatumAt = 192;
constexpr std::size_t kAffineFlagAt = 256;
constexpr std::size_t kAffineAt = 264;

// The order here and in the two lists below is that of the values in the file, so it must not
// change.
constexpr StyleKind kCountedStyles[] = {StyleKind::Pen, StyleKind::Brush, StyleKind::Symbol, StyleKind::Name};
constexpr double DatumInfo::*kDatumFields[] = {&DatumInfo::dx,    &DatumInfo::dy,           &DatumInfo::dz,
                                               &DatumInfo::rx,    &DatumInfo::ry,           &DatumInfo::rz,
                                               &DatumInfo::scale, &DatumInfo::primeMeridian};
constexpr double Affine::*kAffineFields[] = {&Affine::a, &Affine::b, &Affine::c, &Affine::d, &Affine::e, &Affine::f};

constexpr Rect32 kWholeRange = {-INT32_MAX, -INT32_MAX, INT32_MAX, INT32_MAX};

ByteReader readerAt(ByteSpan header, std::size_t offset) {
  ByteReader in(header);
  in.seek(offset);
  return in;
}

// An unknown code is not treated as damage; the units are then taken to be metres.
DistanceUnit unitsOrMetres(std::uint8_t code) {
  const auto units = static_cast<DistanceUnit>(code);
  return unit_IsValid(units) ? units : DistanceUnit::Metre;
}

bool usableScale(double scale) { return std::isfinite(scale) && scale != 0; }

// The oldest headers know only a plane and longitude/latitude, scaled by a power of ten.
std::optional<CoordSys> decodeOldCoordSys(ByteSpan header) {
  // The exponent is one byte, so the power lies between 1 and 1e255 and needs no check before the
  // division further down.
  double scale = std::pow(10.0, header[kScaleExponentAt]);
  const auto axisCode = static_cast<std::int8_t>(header[kAxisCodeAt]);
  if (header[kIsLonLatAt] != 0) {
    CSysParamBlock params = csys_DefaultParams();
    params.lonLatAxisCode = axisCode;
    return csys_InitWithScale(ZEPH_PROJ_LONLAT, params, {scale, scale}, {0, 0});
  }
  // A factor of 0 stands for none. With exponent 3 and factor 2 the scale is 1000 / 2 = 500.
  if (const double factor = readerAt(header, kUnitsFactorAt).f64(); factor != 0) scale /= factor;
  if (!usableScale(scale)) return std::nullopt;
  const CSysParamBlock params = csys_PlaneParams(unitsOrMetres(header[kOldUnitsAt]), axisCode);
  return csys_InitWithScale(ZEPH_PROJ_PLANE, params, {scale, scale}, {0, 0});
}

// What a shorter header lacks reads as zeros.
std::optional<CoordSys> decodeCoordSys(ByteSpan header) {
  ByteReader in = readerAt(header, kProjectionAt);
  int projection = in.u8();
  if (!csys_IsValidProjection(projection)) projection = ZEPH_PROJ_PLANE;
  const std::uint8_t ellipsoid = in.u8();
  const DistanceUnit units = unitsOrMetres(in.u8());
  const PointD scale{in.f64(), in.f64()};
  const PointD offset{in.f64(), in.f64()};
  // No stored coordinate could be placed with these.
  if (!usableScale(scale.x) || !usableScale(scale.y) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    return std::nullopt;
  }
  const auto axisCode = static_cast<std::int8_t>(header[kAxisCodeAt]);

  CSysParamBlock params{};
  if (projection == ZEPH_PROJ_PLANE) {
    params = csys_PlaneParams(units, axisCode);
  } else {
    // No seek is needed: three bytes and four doubles from 109 end at 144, where the parameters
    // begin.
    for (int i = 0; i < csys_ParamCount(projection); ++i) params.values[i] = in.f64();
    DatumInfo& datum = params.surface.datum;
    datum.ellipsoid = datum_IsValidEllipsoid(ellipsoid) ? ellipsoid : std::uint8_t{ZEPH_ELLIPSOID_DEFAULT};
    in.seek(kDatumAt);
    for (const auto field : kDatumFields) datum.*field = in.f64();
    if (projection == ZEPH_PROJ_LONLAT) {
      params.lonLatAxisCode = axisCode;
    } else {
      params.units = static_cast<std::uint16_t>(units);
    }
  }

  // Headers before version 500 end at or before this byte, so the flag reads as 0 and no affine is
  // applied.
  in.seek(kAffineFlagAt);
  if ((in.u8() & ZEPH_AFFINE_APPLIES) != 0) {
    const DistanceUnit affineUnits = unitsOrMetres(in.u8());
    Affine affine{};
    in.seek(kAffineAt);
    for (const auto field : kAffineFields) affine.*field = in.f64();
    if (!csys_SetClauseAffine(params, affineUnits, affine)) return std::nullopt;
  }
  return csys_InitWithScale(projection, params, scale, offset);
}

// The fields from which a reader of the oldest version makes its coordinate system.
void encodeOldCoordSys(MutableByteSpan header, const CoordSys& coordSys) {
  const DistanceUnit base = csys_GetBaseUnits(coordSys);
  // Unit codes above that of the metre are written as miles, and the factor, by which
  // decodeOldCoordSys divides the scale, makes up the difference. This relies on the order of
  // DistanceUnit.
  DistanceUnit units = base <= DistanceUnit::Metre ? base : DistanceUnit::Mile;
  if (base == DistanceUnit::SurveyFoot) units = DistanceUnit::Foot;

  ByteWriter out(header);
  out.seek(kUnitsFactorAt);
  out.f64(unit_Convert(units, 1.0, base));
  header[kOldUnitsAt] = static_cast<std::uint8_t>(units);
  // Kept between 1 and 1e255, so that the exponent fits its unsigned byte. The fraction is lost: a
  // scale of 2500 is stored as 3, which gives 1000 when read back, before the factor is applied.
  const double scale = std::max({1.0, std::abs(coordSys.scale.x), std::abs(coordSys.scale.y)});
  header[kScaleExponentAt] = static_cast<std::uint8_t>(std::log10(std::min(scale, 1e255)));
  header[kAxisCodeAt] = static_cast<std::uint8_t>(csys_GetDisplayAxisCode(coordSys));
  header[kIsLonLatAt] = csys_IsLonLat(coordSys);
}

// Puts the fields where decodeCoordSys looks for them. The parameters need a seek after them, as a
// projection may have fewer than there is room for; the datum does not, as its eight doubles end
// at 256, where the affine flag lies.
void encodeCoordSys(MutableByteSpan header, const CoordSys& coordSys) {
  const CSysInfo info = csys_GetInfo(coordSys);
  const DatumInfo datum = csys_IsPlane(coordSys) ? DatumInfo{} : info.params.surface.datum;

  ByteWriter out(header);
  out.seek(kProjectionAt);
  out.u8(static_cast<std::uint8_t>(info.projection));
  out.u8(datum.ellipsoid);
  out.u8(static_cast<std::uint8_t>(csys_GetBaseUnits(coordSys)));
  for (const double value : {info.scale.x, info.scale.y, info.offset.x, info.offset.y}) out.f64(value);
  out.seek(kParametersAt);
  for (int i = 0; i < csys_ParamCount(info.projection); ++i) out.f64(info.params.values[i]);
  out.seek(kDatumAt);
  for (const auto field : kDatumFields) out.f64(datum.*field);
  out.u8(csys_HasClauseAffine(coordSys));
  out.u8(static_cast<std::uint8_t>(info.params.affineUnits));
  out.seek(kAffineAt);
  for (const auto field : kAffineFields) out.f64(info.params.affine.forward.*field);
}

// The first block begins at the first multiple of the block size at or past the header's end, so
// storedHeader must have its final length by now. A header of 312 bytes ends at 568, which gives
// 1024 for blocks of 512.
void setBlockSize(MapFile& file, std::uint32_t blockSize) {
  const auto end = static_cast<std::uint32_t>(kHeaderPosition + file.storedHeader.size());
  file.blockSize = blockSize;
  file.firstBlock = (end + blockSize - 1) / blockSize * blockSize;
}

// Returns the version.
std::optional<std::uint16_t> readStoredHeader(MapFile& file) {
  std::array<std::uint8_t, kUnitsFactorAt> start{};
  if (!mapf_ReadBytes(file, kHeaderPosition, start)) return std::nullopt;
  ByteReader in(start);
  const std::uint32_t magic = in.u32();
  const std::uint16_t version = in.u16();
  const std::uint16_t blockSize = in.u16();
  // Checked before use: setBlockSize divides by the block size, which the lower limit keeps from
  // being 0.
  if (magic != kMagic || !isKnownVersion(version) || blockSize < kMinBlockSize) return mapf_FailDamaged(file);

  file.storedHeader.resize(headerLength(version));
  setBlockSize(file, blockSize);
  if (!mapf_ReadBytes(file, kHeaderPosition, file.storedHeader)) return std::nullopt;
  return version;
}

// Only a later version's table tells anything new. It may lengthen the known records, but cannot shorten them.
bool loadRecordTable(MapFile& file) {
  file.recordLengths = kRecordLengths;
  if (file.storedHeader[kTableVersionAt] <= kRecordTableVersion) return true;
  if (!mapf_ReadBytes(file, 0, file.recordLengths.bytes)) return false;
  for (std::uint8_t code = 1; code < kFirstUnknownRecordCode; ++code) {
    if (file.recordLengths.of(code) < kRecordLengths.of(code)) return mapf_FailDamaged(file);
  }
  return true;
}

}  // namespace

// Lays out the lasting part in storedHeader, which mapf_WriteHeader then completes and writes. The
// front is filled with zeros up to the first block, and the header must go in after that or it
// would be wiped.
bool mapf_NewHeader(MapFile& file, const MapStoreHeader& store) {
  file.storedHeader.assign(headerLength(kCurrentVersion), 0);
  setBlockSize(file, kBlockSize);
  ByteWriter out(file.storedHeader);
  out.u32(kMagic);
  out.u16(kCurrentVersion);
  out.u16(kBlockSize);
  encodeOldCoordSys(file.storedHeader, store.coordSys);
  encodeCoordSys(file.storedHeader, store.coordSys);
  return mapf_WriteBytes(file, 0, Bytes(file.firstBlock)) && mapf_WriteHeader(file, store);
}

// Fills in `file` as it goes, so after a failure its block size, stored header and roots may
// already be new, and the caller has to treat it as not loaded.
bool mapf_ReadHeader(MapFile& file, MapStoreHeader& store) {
  const auto version = readStoredHeader(file);
  if (!version) return false;
  const ByteSpan header = file.storedHeader;
  const auto coordSys = *version < kProjectionVersion ? decodeOldCoordSys(header) : decodeCoordSys(header);
  if (!coordSys) return mapf_FailDamaged(file);

  ByteReader in = readerAt(header, kBoundsAt);
  // The reader moves on with each value, so the order of the initialisers is the file's: two
  // rectangles from 16, then eight numbers from 48 to 80.
  MapStoreHeader read{.bounds = in.rect32(), .extent = in.rect32(), .coordSys = *coordSys};
  file.roots = {.treeRoot = in.u32(), .treeDepth = header[kTreeDepthAt], .rootRect = read.bounds, .freeHead = in.u32()};
  StyleDirectory styles{.firstBlock = in.u32()};
  read.counts = {in.u32(), in.u32(), in.u32(), in.u32()};
  read.largestSize = in.u32();
  in.seek(kStyleCountsAt);
  for (const StyleKind kind : kCountedStyles) styles.entryCounts[mapf_TableIndex(kind)] = in.u8();
  styles.blockCount = in.u8();
  if (!loadRecordTable(file) || !mapf_LoadStyleTables(file, styles)) return false;

  if (read.bounds == kWholeRange) log_Debug(res_GetString(msg::MapBoundsUnlimited));
  store = read;
  return true;
}

// Works on a copy, so storedHeader keeps what was read or laid out at first, and a failed write
// changes nothing in it.
bool mapf_WriteHeader(MapFile& file, const MapStoreHeader& store) {
  Bytes header = file.storedHeader;
  // The version byte and the table change together, so that the number in the header tells which
  // lengths the file holds.
  if (header[kTableVersionAt] < kRecordTableVersion) {
    header[kTableVersionAt] = kRecordTableVersion;
    if (!mapf_WriteBytes(file, 0, kRecordLengths.bytes)) return false;
  }
  header[kTreeDepthAt] = file.roots.treeDepth;

  ByteWriter out(header);
  out.seek(kBoundsAt);
  out.rect32(store.bounds);
  out.rect32(store.extent);
  const std::uint32_t firstStyleBlock = file.styles.blocks.empty() ? 0 : file.styles.blocks.front();
  // The order must match the reads in mapf_ReadHeader. A first style block of 0 means that there
  // is none.
  for (const std::uint32_t value : {file.roots.treeRoot, file.roots.freeHead, firstStyleBlock, store.counts.points,
                                    store.counts.lines, store.counts.regions, store.counts.others, store.largestSize}) {
    out.u32(value);
  }
  out.seek(kStyleCountsAt);
  for (const StyleKind kind : kCountedStyles) out.u8(static_cast<std::uint8_t>(file.styles.of(kind).size()));
  out.u8(static_cast<std::uint8_t>(file.styles.blocks.size()));
  return mapf_WriteBytes(file, kHeaderPosition, header);
}

}  // namespace zeph
