/*
 * Reads and writes a map object's fields by numeric code. Both directions share one table,
 * useField, which tests that the object's kind has the attribute and then hands the field itself
 * to a callback: obj_GetAttr passes one that copies the field out, obj_SetAttr one that assigns to
 * it. Values that are computed from the object, such as counts and corner bounds, are handled
 * beside that table when reading.
 */
#include "geometry/attributes.h"

#include <type_traits>

namespace zeph {
namespace {

// Codes above this leave a text's justification as it is.
constexpr std::int64_t kMaxJustificationCode = 3;

// Fields of these types, bool among them, travel as std::int64_t. A field of another type has to
// be an alternative of ObjAttrValue itself.
template <class T>
constexpr bool kIsNumber = std::is_integral_v<T> || std::is_enum_v<T>;

// Text is deduced with its constness, so the same table serves reading and writing. The result is
// that of the callback, or false for a code that is not listed.
template <class Text, class Use>
bool useTextField(Text& text, ObjAttr code, Use use) {
  switch (code) {
    case ObjAttr::TextSpacing: return use(text.spacing);
    case ObjAttr::TextJustification: return use(text.justification);
    case ObjAttr::TextLabelLine: return use(text.labelLine);
    case ObjAttr::TextFont: return use(text.font);
    case ObjAttr::TextFrameHeight: return use(text.frameHeight);
    case ObjAttr::TextAngle: return use(text.angle);
    case ObjAttr::TextString: return use(text.string);
    case ObjAttr::TextFrame: return use(text.frame);
    case ObjAttr::TextLabelEnd: return use(text.labelEnd);
    case ObjAttr::TextCornersStored: return use(text.cornersStored);
    case ObjAttr::TextKeepFontSize: return use(text.keepFontSize);
    case ObjAttr::TextPlacement: return use(text.placement);
    case ObjAttr::TextPlacementOffset: return use(text.placementOffset);
    case ObjAttr::TextCorners: return use(text.corners);
    case ObjAttr::TextWhole: return use(text);
    default: return false;
  }
}

// Returns use(field) for an attribute that is simply a field of the object, else false.
template <class Object, class Use>
bool useField(Object& object, ObjAttr code, Use use) {
  // Each kind is tested before its accessor is called, so point(), line(), frame(), poly() and
  // text() are reached only on an object that has them.
  const ObjType kind = object.kind();
  switch (code) {
    case ObjAttr::Pen: return kind != ObjType::Point && use(object.pen);
    case ObjAttr::Brush: return obj_HasBrush(object) && use(object.brush);
    case ObjAttr::Symbol: return kind == ObjType::Point && use(object.point().symbol);
    case ObjAttr::User: return use(object.user);
    case ObjAttr::Bounds: return use(object.mbr);
    case ObjAttr::Position: return kind == ObjType::Point && use(object.point().position);
    case ObjAttr::LineEnds: return kind == ObjType::Line && use(object.line());
    case ObjAttr::FrameValue1: return kind == ObjType::Frame && use(object.frame().value1);
    case ObjAttr::FrameValue2: return kind == ObjType::Frame && use(object.frame().value2);
    case ObjAttr::FrameFlag: return kind == ObjType::Frame && use(object.frame().flag);
    case ObjAttr::Smooth: return kind == ObjType::Polyline && use(object.poly().smooth);
    case ObjAttr::LabelPoint: return obj_IsPoly(object) && use(object.poly().labelPoint);
    default: return kind == ObjType::Text && useTextField(object.text(), code, use);
  }
}

std::optional<std::int64_t> polyCount(const MapObject& object, ObjAttr code) {
  const auto& sections = object.coords.sections;
  // An empty section counts as 0 here and not as -1, which would lower the sum over the others.
  const auto withoutLast = [](const ObjectSection& section) { return section.pointCount ? section.pointCount - 1 : 0; };
  if (code == ObjAttr::SectionCount) return std::ssize(sections);
  if (code == ObjAttr::PointCount) return std::ssize(object.coords.points);
  if (code == ObjAttr::SegmentCount) {
    std::int64_t count = 0;
    for (const ObjectSection& section : sections) count += withoutLast(section);
    return count;
  }
  // A code below FirstSectionPoints wraps to a huge index, so the one comparison with the size
  // turns it down too. Code 1026 gives index 2, the third section.
  const auto index = static_cast<std::size_t>(code) - static_cast<std::size_t>(ObjAttr::FirstSectionPoints);
  if (index >= sections.size()) return std::nullopt;
  // A ring stores its first point again at the end: a region's section with 5 stored points
  // reports 4.
  return object.kind() == ObjType::Region ? withoutLast(sections[index]) : sections[index].pointCount;
}

template <class Field>
bool assign(Field& field, const ObjAttrValue& value) {
  // This is null when the variant holds another type, so a value of the wrong type leaves the
  // field untouched.
  const auto* given = std::get_if<std::conditional_t<kIsNumber<Field>, std::int64_t, Field>>(&value);
  if (!given) return false;
  if constexpr (std::is_same_v<Field, bool>) {
    // Only the lowest bit counts: 3 sets the field, 2 clears it.
    field = (*given & 1) != 0;
  } else if constexpr (std::is_same_v<Field, TextJustification>) {
    // A number outside the range, negative ones included, changes nothing but still counts as
    // success.
    if (*given >= 0 && *given <= kMaxJustificationCode) field = static_cast<Field>(*given);
  } else {
    field = static_cast<Field>(*given);
  }
  return true;
}

}  // namespace

std::optional<ObjAttrValue> obj_GetAttr(const MapObject& object, ObjAttr code) {
  std::optional<ObjAttrValue> value;
  // It returns true for every field, so a false from useField below can only mean that the table
  // has no such field for this object.
  const auto take = [&]<class Field>(const Field& field) {
    value = static_cast<std::conditional_t<kIsNumber<Field>, std::int64_t, Field>>(field);
    return true;
  };
  if (code == ObjAttr::Kind) {
    take(object.kind());
  } else if (object.kind() == ObjType::Text && code == ObjAttr::TextAnchor) {
    take(Point32{object.text().frame.x1, object.text().frame.y1});
  } else if (object.kind() == ObjType::Text && code == ObjAttr::TextCornerBounds) {
    take(rect_Bounds32(object.text().corners));
  } else if (code == ObjAttr::TextString && object.coordsOmitted) {
    // This has to come before the table, which would hand out the string field as it stands.
    return std::nullopt;
  } else if (!useField(object, code, take) && obj_IsPoly(object)) {
    // The result is empty for a section that does not exist, and then value stays empty as well.
    if (const auto count = polyCount(object, code)) take(*count);
  }
  return value;
}

bool obj_SetAttr(MapObject& object, ObjAttr code, const ObjAttrValue& value) {
  if (code == ObjAttr::Kind) {
    ObjType kind{};
    if (!assign(kind, value)) return false;
    object.setKind(kind);
    return true;
  }
  if (code == ObjAttr::TextString) {
    const auto* string = std::get_if<std::string>(&value);
    // Strings are set through obj_SetText and not through the table, whose TextString case
    // therefore serves reading only.
    return string && obj_SetText(object, *string);
  }
  if (code == ObjAttr::TextAnchor) {
    const auto* anchor = std::get_if<Point32>(&value);
    // Going through TextFrame brings in the table's test for a text object and the cut of the
    // options at the end.
    return anchor && obj_SetAttr(object, ObjAttr::TextFrame, rect_FromPoints32(*anchor, *anchor));
  }
  if (code == ObjAttr::TextWhole) {
    // The string keeps to the limit it has when it is set alone.
    const auto* whole = std::get_if<TextShape>(&value);
    if (!whole || whole->string.size() > kMaxTextLength) return false;
  }
  // Counts and TextCornerBounds have no case in the table, which is what makes them read-only.
  if (!useField(object, code, [&](auto& field) { return assign(field, value); })) return false;

  // Cuts a text's options to the bits that files have for them.
  if (object.kind() == ObjType::Text) object.text().setFlags(object.text().flags());
  return true;
}

}  // namespace zeph
