// Each key is listed once, in the order of the file, by functions that serve a KeyReader and a KeyWriter alike.
#include "geodata/geoset/geoset_keys.h"

#include <algorithm>

#include "frame/files/path.h"
#include "frame/text/number_parse.h"
#include "frame/text/strings.h"
#include "frame/units.h"
#include "geodata/geoset/projection_list.h"

namespace zeph {
namespace {

constexpr std::string_view kSettingsKey = "\\GEOSET";
constexpr std::string_view kLayersKey = "\\TABLE";
constexpr std::string_view kProjectionKey = "\\PROJECTION";
// Used for its length alone: layerPath keeps this much room, so that the keys below a layer fit in
// kMaxKeyPath. A longer key added to a layer must take its place here.
constexpr std::string_view kLongestLayerKey = "\\DISPLAY\\SYMBOL\\BITMAP\\OVERRIDECOLOR";

// What a layer has where the file is silent, as KeyReader leaves such fields alone. Fields not
// named here start at zero.
constexpr GeosetLayer kLayerWithoutKeys = {.visible = 1,
                                           .selectable = 1,
                                           .parallelLabels = 1,
                                           .maxLabels = ZEPH_GEOSET_UNSET,
                                           .labelLineType = ZEPH_GEOSET_UNSET,
                                           .labelOffset = ZEPH_GEOSET_UNSET,
                                           .labelPosition = ZEPH_GEOSET_UNSET};

// Reads the keys below one node. A key that is absent leaves its field alone.
class KeyReader {
 public:
  explicit KeyReader(const KeyNode* node) : node_(node) {}

  // A path that is not there gives a reader without a node, for which each key is absent, so
  // callers need not check.
  KeyReader below(std::string_view path) const { return KeyReader(node_ ? meta_FindKey(*node_, path) : nullptr); }

  // Whether there is such a group of keys, which `present` then says too.
  bool group(std::string_view path, std::uint16_t& present) const {
    // Unlike the other fields, this one is also set when the key is absent: it becomes 0.
    present = value(path).has_value();
    return present != 0;
  }

  std::optional<std::string> value(std::string_view path) const {
    return node_ ? meta_GetValue(*node_, path) : std::nullopt;
  }

  void text(std::string_view path, std::span<char> field) const {
    // A longer text is cut, to leave one character for the terminator.
    if (const auto text = value(path)) str_CopyN(field, str_Truncate(*text, field.size() - 1));
  }
  void textIfAny(std::string_view path, std::span<char> field) const { text(path, field); }

  template <class Flag>
  void flag(std::string_view path, Flag& field) const {
    // Any text but TRUE, in whatever case, clears the flag.
    if (const auto text = value(path)) field = str_EqualNoCase(*text, "TRUE");
  }
  void flagUnlessFalse(std::string_view path, std::uint16_t& field) const {
    // An absent key sets the field to 1 here, as does any text but FALSE; the field's former value
    // does not count.
    field = !str_EqualNoCase(value(path).value_or(""), "FALSE");
  }

  template <class Integer>
  void integer(std::string_view path, Integer& field) const {
    // Text that is not a number gives 0, and a number too large for the field loses its high bits:
    // 258 read into the eight-bit style of a font gives 2.
    if (const auto text = value(path)) field = static_cast<Integer>(str_ToUInt32(*text).value_or(0));
  }

  void zoom(std::string_view path, double& field) const { number(value(path).value_or(""), field); }

  // "12,34" sets both fields. "12" sets x alone and ",34" sets y alone, because an empty part
  // leaves its field as it was.
  void point(std::string_view path, double& x, double& y) const {
    const std::string text = value(path).value_or("");
    const std::size_t comma = text.find(',');
    number(text.substr(0, comma), x);
    if (comma != kNotFound) number(text.substr(comma + 1), y);
  }

 private:
  // Empty text stands for an absent key and changes nothing, but other text that is not a number
  // sets 0.
  static void number(std::string_view text, double& field) {
    if (!text.empty()) field = str_ToDouble(text).value_or(0);
  }

  const KeyNode* node_;
};

// Sets the keys below one path, and notes when one cannot be set.
class KeyWriter {
 public:
  // Shared by reference among a writer and those that `below` makes from it, so a failure at any
  // depth reaches geoset_WriteKeys. It must outlive them.
  struct Target {
    KeyTree& tree;
    DistanceUnit mapUnit;
    bool failed = false;
  };

  KeyWriter(Target& target, std::string_view path) : target_(target), path_(path) {}

  KeyWriter below(std::string_view path) const { return {target_, path_ + std::string(path)}; }
  // Writes no key of its own. The answer decides whether the caller goes on to write the keys
  // below the path.
  static bool group(std::string_view /*path*/, std::uint16_t present) { return present != 0; }

  void set(std::string_view path, std::string_view value) const {
    // A failure is noted and the remaining keys are still tried.
    if (!meta_SetLongValue(target_.tree, path_ + std::string(path), value)) target_.failed = true;
  }

  void text(std::string_view path, std::span<const char> field) const { set(path, str_FieldText(field)); }
  // An empty field gets no key at all, where `text` would write an empty value.
  void textIfAny(std::string_view path, std::span<const char> field) const {
    if (field.front() != '\0') text(path, field);
  }

  void flag(std::string_view path, int field) const { set(path, field != 0 ? "TRUE" : "FALSE"); }
  void flagUnlessFalse(std::string_view path, int field) const { flag(path, field); }
  void integer(std::string_view path, std::int64_t field) const { set(path, std::to_string(field)); }

  void zoom(std::string_view path, double miles) const {
    set(path, str_Format("%f", unit_Convert(target_.mapUnit, miles, DistanceUnit::Mile)));
  }
  void point(std::string_view path, double x, double y) const { set(path, str_Format("%f,%f", x, y)); }

 private:
  Target& target_;
  std::string path_;
};

// In this and the other overloads a reader sets the field from the key and a writer sets the key
// from the field, so one line covers loading and saving. The structure is taken as non-const for
// the reader's sake, which is why geoset_WriteKeys passes copies.
template <class Keys>
void transfer(const Keys& keys, ZephBrush& brush) {
  keys.integer("\\PATTERN", brush.pattern);
  keys.integer("\\FORECOLOR", brush.foreColour);
  keys.integer("\\BACKCOLOR", brush.backColour);
  keys.flag("\\TRANSPARENT", brush.transparent);
}

template <class Keys>
void transfer(const Keys& keys, ZephPen& pen) {
  keys.integer("\\LINESTYLE", pen.style);
  keys.integer("\\LINEWIDTH", pen.width);
  keys.integer("\\COLOR", pen.colour);
}

template <class Keys>
void transfer(const Keys& keys, ZephFont& font) {
  // Goes through an eight-bit local, so only the low eight bits of the style are kept in either
  // direction.
  auto style = static_cast<std::uint8_t>(font.styleBits);
  keys.integer("\\STYLE", style);
  font.styleBits = style;

  enum : unsigned { Halo = 1, AllCaps = 2, Expanded = 4 };
  // Packs three flags into one number and unpacks them below: halo and expanded give 1 + 4 = 5,
  // and reading 5 sets those two and clears allCaps. Starting from the font's own flags keeps them
  // when the key is absent; other bits in the file are dropped.
  unsigned effects = (font.halo ? Halo : 0U) | (font.allCaps ? AllCaps : 0U) | (font.expanded ? Expanded : 0U);
  keys.integer("\\EXTSTYLE", effects);
  font.halo = (effects & Halo) != 0;
  font.allCaps = (effects & AllCaps) != 0;
  font.expanded = (effects & Expanded) != 0;

  keys.textIfAny("\\DESCRIPTION", font.face);
  keys.integer("\\SIZE", font.size);
  keys.integer("\\FORECOLOR", font.foreColour);
  keys.integer("\\BACKCOLOR", font.backColour);
  keys.integer("\\OPAQUE", font.box);
}

template <class Keys>
void transfer(const Keys& keys, ZephSymbol& symbol) {
  // The kind must come first, since the branch below tests the value that has just been read.
  keys.integer("\\TYPE", symbol.kind);
  keys.integer("\\POINTSIZE", symbol.size);
  keys.integer("\\COLOR", symbol.colour);
  if (symbol.kind == ZEPH_SYMBOL_FONT) {
    keys.integer("\\CODE", symbol.code);
    // The rotation lies among the font's keys but is a field of the symbol, so it is not left to
    // the font's own transfer.
    keys.integer("\\FONT\\ROTATION", symbol.rotation);
    transfer(keys.below("\\FONT"), symbol.font);
  } else {
    keys.text("\\BITMAP\\NAME", symbol.bitmapName);
    keys.flag("\\BITMAP\\OVERRIDECOLOR", symbol.applyColour);
    keys.flagUnlessFalse("\\BITMAP\\TRANSPARENT", symbol.showBackground);
  }
}

// Reading notes in `present` whether the style is there; writing skips a style whose `present` is
// 0. The style is not touched in either case when it is absent.
template <class Keys, class Style>
void transferStyle(const Keys& keys, std::string_view path, std::uint16_t& present, Style& style) {
  if (keys.group(path, present)) transfer(keys.below(path), style);
}

template <class Keys>
void transferZoomRange(const Keys& keys, std::uint16_t& present, double& minimum, double& maximum) {
  if (!keys.group("\\ZOOM", present)) return;
  keys.zoom("\\ZOOM\\MIN", minimum);
  keys.zoom("\\ZOOM\\MAX", maximum);
}

template <class Keys>
void transfer(const Keys& keys, GeosetLayer& layer) {
  keys.text("\\FILE", layer.file);
  keys.flag("\\ISVISIBLE", layer.visible);
  keys.flag("\\AUTOLABEL", layer.autoLabel);
  keys.flag("\\DRAWLABELSAFTER", layer.drawLabelsAfter);
  keys.flag("\\SELECTABLE", layer.selectable);
  transferZoomRange(keys, layer.hasZoomRange, layer.zoomMinimum, layer.zoomMaximum);

  // When a file has no such group, the flags of the five styles keep the 0 of kLayerWithoutKeys.
  if (keys.group("\\DISPLAY", layer.hasStyles)) {
    const Keys display = keys.below("\\DISPLAY");
    transferStyle(display, "\\BRUSH", layer.hasBrush, layer.brush);
    transferStyle(display, "\\PEN", layer.hasPen, layer.pen);
    transferStyle(display, "\\LINEPEN", layer.hasLinePen, layer.linePen);
    transferStyle(display, "\\FONT", layer.hasFont, layer.font);
    transferStyle(display, "\\SYMBOL", layer.hasSymbol, layer.symbol);
  }

  // There is no test for the label group as a whole: its flags and numbers are written for each
  // layer, and its zoom range and font depend on their own `present` fields.
  const Keys label = keys.below("\\LABEL");
  transferZoomRange(label, layer.hasLabelZoomRange, layer.labelZoomMinimum, layer.labelZoomMaximum);
  transferStyle(label, "\\FONT", layer.hasLabelFont, layer.labelFont);
  label.flag("\\DUPLICATE", layer.duplicateLabels);
  label.flag("\\PARALLEL", layer.parallelLabels);
  label.flag("\\OVERLAP", layer.overlapLabels);
  label.integer("\\MAXLABELS", layer.maxLabels);
  label.integer("\\LINETYPE", layer.labelLineType);
  label.integer("\\OFFSET", layer.labelOffset);
  label.integer("\\POSITION", layer.labelPosition);
}

// An absent key is no failure and keeps the projection that the geoset has.
bool transferProjection(const KeyReader& keys, CSysParms& projection) {
  const auto list = keys.value(kProjectionKey);
  return !list || geoset_ParseProjection(*list, projection);
}

// Without a valid number the key is left out, as geoset_FormatProjection requires one. The result
// is there to match the reader's overload.
bool transferProjection(const KeyWriter& keys, const CSysParms& projection) {
  if (csys_IsValidProjection(projection.projection)) keys.set(kProjectionKey, geoset_FormatProjection(projection));
  return true;
}

template <class Keys>
bool transfer(const Keys& keys, GeosetInfo& info) {
  keys.textIfAny("\\NAME", info.name);
  // A bad projection stops the transfer here, when the name may already have been taken.
  if (!transferProjection(keys, info.projection)) return false;
  keys.point("\\CENTER", info.centre.x, info.centre.y);
  keys.point("\\MBR\\LOWERLEFT", info.bounds.x1, info.bounds.y1);
  keys.point("\\MBR\\UPPERRIGHT", info.bounds.x2, info.bounds.y2);
  keys.zoom("\\ZOOMLEVEL", info.zoom);
  keys.flag("\\AUTOLAYER", info.autoLayer);
  keys.integer("\\MAPUNIT", info.mapUnit);
  return true;
}

// The path of a new layer's keys. It is named for its file, as far as that leaves room for them and is not taken.
std::string layerPath(const KeyTree& tree, std::string_view file) {
  std::string name(path_SplitName(file).name);
  str_RemoveChar(name, '"');
  const std::string whole = std::string(kLayersKey) + '\\' + (name.empty() ? "LAYER" : name);

  for (int number = 1;; ++number) {
    const std::string suffix = number == 1 ? "" : '_' + std::to_string(number);
    // The name is cut before the suffix is added, so the number is never lost. For a name "roads",
    // the second layer gets "\TABLE\roads_2".
    std::string path(str_Truncate(whole, kMaxKeyPath - kLongestLayerKey.size() - suffix.size()));
    path += suffix;
    // Sees the names of earlier layers only because their keys are already in the tree.
    if (!meta_FindKey(tree, path)) return path;
  }
}

}  // namespace

bool geoset_ReadKeys(Geoset& geoset, const KeyTree& tree) {
  // These two are reset, so a file without their keys gives 1 and miles; the other settings keep
  // what the geoset had.
  geoset.info.autoLayer = 1;
  geoset.info.mapUnit = ZEPH_UNIT_MILE;
  if (!transfer(KeyReader(&tree).below(kSettingsKey), geoset.info)) return false;

  for (const KeyNode* key = meta_FirstChild(tree, kLayersKey); key; key = key->next.get()) {
    transfer(KeyReader(key), geoset.layers.emplace_back(kLayerWithoutKeys));
  }
  // A layer is added before its keys are known, so those that turn out to name no file are taken
  // out again. The search covers the whole list, with layers from before this call.
  std::erase_if(geoset.layers, [](const GeosetLayer& layer) { return layer.file[0] == '\0'; });
  return true;
}

bool geoset_WriteKeys(const Geoset& geoset, KeyTree& tree) {
  // The branches go first, so that dropped layers and settings leave nothing behind. Otherwise
  // layerPath would also find the old names taken and number the new ones from 2.
  meta_DeleteKey(tree, kLayersKey);
  meta_DeleteKey(tree, kSettingsKey);

  GeosetInfo info = geoset.info;
  KeyWriter::Target target{tree, static_cast<DistanceUnit>(info.mapUnit)};
  transfer(KeyWriter(target, kSettingsKey), info);
  for (GeosetLayer layer : geoset.layers) {
    // On saving, `hasStyles` alone decides: a layer gets all five styles or none.
    layer.hasBrush = layer.hasPen = layer.hasLinePen = layer.hasFont = layer.hasSymbol = layer.hasStyles;
    transfer(KeyWriter(target, layerPath(tree, str_FieldText(layer.file))), layer);
  }
  return !target.failed;
}

}  // namespace zeph
