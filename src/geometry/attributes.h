// A map object's fields by attribute code, for callers that are handed a code. All others use the fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "geometry/map_object.h"

namespace zeph {

// Those without a type beside them are numbers.
enum class ObjAttr : std::int32_t {
  Kind = 1,  // setting it empties the object
  Pen = 2,
  Brush = 3,
  Symbol = 4,
  User = 5,
  Bounds = 6,     // Rect32
  Position = 80,  // Point32
  LineEnds = 96,  // Segment32

  TextSpacing = 256,
  TextJustification = 257,
  TextLabelLine = 258,
  TextFont = 259,
  TextFrameHeight = 260,
  TextAngle = 261,
  TextString = 262,    // std::string
  TextFrame = 263,     // Rect32
  TextLabelEnd = 264,  // Point32
  TextCornersStored = 265,
  TextKeepFontSize = 272,
  TextPlacement = 273,
  TextPlacementOffset = 274,
  TextCorners = 275,       // Quad32
  TextAnchor = 276,        // Point32: the frame's first corner; setting it shrinks the frame to that point
  TextCornerBounds = 277,  // Rect32, read-only
  TextWhole = 288,         // TextShape

  FrameValue1 = 512,
  FrameValue2 = 513,
  FrameFlag = 514,

  Smooth = 768,
  SectionCount = 769,        // read-only
  SegmentCount = 770,        // read-only: the stored points less one per section
  LabelPoint = 771,          // Point32
  PointCount = 772,          // read-only: all stored points
  FirstSectionPoints = 1024  // read-only; plus n: the points of section n, without a ring's closing one
};

using ObjAttrValue = std::variant<std::int64_t, Point32, Rect32, Segment32, Quad32, PenStyle, BrushStyle, SymbolStyle,
                                  FontStyle, std::string, TextShape>;

// Nothing when the object's kind does not have the attribute.
[[nodiscard]] std::optional<ObjAttrValue> obj_GetAttr(const MapObject& object, ObjAttr code);

// Fails also for a read-only attribute and a value of the wrong type. A number is cut to the width of its field.
[[nodiscard]] bool obj_SetAttr(MapObject& object, ObjAttr code, const ObjAttrValue& value);

}  // namespace zeph
