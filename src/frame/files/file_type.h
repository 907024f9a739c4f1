// The kinds of file the library knows, and their extensions.
#pragma once

#include <cstdint>
#include <string_view>

namespace zeph {

// Hosts know the types by these numbers. Every number below kFileTypeCount is a type; those that
// the library has no use for itself have no name.
enum class FileType : std::uint8_t {
  Any = 0,                // no extension
  Table = 1,              // .TAB
  Bare = 2,               // a point alone: "this name has no extension"
  Text = 4,               // .TXT
  Map = 5,                // .MAP
  ObjectPositions = 6,    // .ID
  Index = 7,              // .IND
  PendingData = 10,       // .TDA
  Abbreviations = 14,     // .ABB
  Script = 15,            // .JQ
  NativeData = 17,        // .DAT
  Dbase = 18,             // .DBF
  WksSpreadsheet = 20,    // .WKS
  XlsSpreadsheet = 21,    // .XLS
  OtherTable = 30,        // .TAB
  Bitmap = 31,            // .BMP
  LineStyles = 33,        // .PEN
  Raster = 44,            // .BIL
  Gif = 47,               // .GIF
  CompressedPoints = 52,  // .cpf
  LinkedData = 56,        // .LDA
  LinkedMap = 57,         // .LMA
  LinkedIndex = 58,       // .LIN
  AccessRowIds = 62,      // .aid
  AccessDatabase = 63,    // .mdb
  View = 67,              // .QRY
  MapExport = 68,         // .qtf
};

inline constexpr int kFileTypeCount = 69;

// The extension with its point, as a terminated static text; empty when the type has none.
std::string_view path_TypeExtension(FileType type);

// True when a file of the type always carries the type's extension, whatever name it was given.
bool path_TypeForcesExtension(FileType type);

}  // namespace zeph
