/*
 * Turns the function number of a call in byte code into a name and, where the name settles it, a
 * result kind. The number is a plain index into one table, and the kind is worked out from the
 * name found there. The writer prints a call with the name and checks the operators around it with
 * the kind.
 */
#include "language/expressions/functions.h"

#include <iterator>

namespace zeph {
namespace {

// By function number.
constexpr std::string_view kNames[] = {
    // clang-format off
    "Abs", "Sin", "Cos", "Asin", "Acos", "Atn", "Exp", "Log", "Rnd", "Sqr", "Tan", "Sgn", "Fix", "Int", "Minimum",
    "Maximum", "Round", "EOT", "Err", "Error$", "CommandInfo", "FrontWindow", "NumCols", "NumTables",
    "ReadControlValue", "TriggerControl", "RGB", "Timer", "UBound", "CurDate", "Day", "Month", "Year", "Weekday",
    "UCase$", "LCase$", "LTrim$", "RTrim$", "Proper$", "Chr$", "Left$", "Mid$", "Right$", "Format$", "InStr", "Str$",
    "Asc", "Val", "Space$", "Area", "Perimeter", "ObjectLen", "CentroidX", "CentroidY", "Centroid", "MBR", "Distance",
    "EOF", "FileAttr", "Seek", "LOF", "FileOpenDlg", "FileSaveAsDlg", "ColumnInfo", "TableInfo", "NumWindows",
    "WindowInfo", "String$", "DDEInitiate", "DDERequest$", "SystemInfo", "SelectionInfo", "MakePen", "MakeBrush",
    "MakeSymbol", "MakeFont", "CurrentPen", "CurrentBrush", "CurrentSymbol", "CurrentFont", "ObjectInfo",
    "ObjectGeography", "ObjectNodeX", "ObjectNodeY", "StyleAttr", "CreatePoint", "CreateCircle", "CreateLine",
    "ProgramDirectory$", "HomeDirectory$", "PathToDirectory$", "PathToFileName$", "PathToTableName$", "WindowID",
    "MapperInfo", "Ask", "StringToDate", "Len", "AreaV1", "PerimeterV1", "ObjectLenV1", "StringCompare",
    "ApplicationDirectory$", "TrueFileName$", "StringCompareIntl", "Server_ColumnInfo", "Server_NumCols",
    "Server_Connect", "Server_Execute", "Server_NumDrivers", "Server_DriverInfo", "Server_EOT", "FileExists",
    "LayerInfo", "MidByte$", "TempFileName$", "SetHooverInfo", "GetHooverInfo", "HooverCommand", "OverlayNodes",
    "IntersectNodes", "Overlap", "Erase", "ExtractNodes", "Combine", "ConvertToRegion", "ConvertToPline",
    "ProportionOverlap", "AreaOverlap", "Buffer", "Like", "UnitName$", "UnitAbbr$", "ButtonPadInfo", "NumberToDate",
    "Server_GetQEHConn", "Server_GetQEHStmt", "GetMetadata$", "MakeFontSymbol", "NumberToDate", "DeformatNumber$",
    "MenuItemInfoByHandler", "MenuItemInfoByID", "NumAllWindows", "SearchPoint", "SearchRect", "SearchInfo",
    "FormatNumber$", "MakeCustomSymbol", "GetSeamlessSheet", "SearchRadius", "LabelFindFirst", "LabelFindNext",
    "LabelFindByID", "LabelInfo", "CreateText", "Time", "Server_GetODBCHConn", "Server_GetODBCHStmt", "PenPattern",
    "PointsToPenWidth", "PenWidthToPoints", "IsPenWidthPixels", "FormatDate$", "ChooseProjection$"
    // clang-format on
};
// A name's position is its number, so adding or dropping one before the end renumbers all after
// it; the second NumberToDate holds its place too. A lost comma would join two names and leave
// 164.
static_assert(std::size(kNames) == 165);

// Names are compared whole: MakeFont gives Font, while MakeFontSymbol falls through to None.
ValueKind resultKind(std::string_view name) {
  if (name.ends_with('$')) return ValueKind::Text;
  if (name == "Abs" || name == "Distance") return ValueKind::Float;
  if (name == "RGB") return ValueKind::Integer;
  if (name == "MakeFont") return ValueKind::Font;
  if (name == "Like") return ValueKind::Logical;
  return ValueKind::None;
}

}  // namespace

// Number 26 gives RGB and Integer, 19 gives Error$ and Text. The name views a string literal, so
// it stays valid.
std::optional<BuiltInFunction> expr_FindFunction(std::size_t number) {
  // 164 is the last valid number. The writer passes a call's operand straight in and relies on the
  // empty result to refuse others.
  if (number >= std::size(kNames)) return std::nullopt;
  return BuiltInFunction{kNames[number], resultKind(kNames[number])};
}

}  // namespace zeph
