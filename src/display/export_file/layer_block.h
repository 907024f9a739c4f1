// The records of the map export file; docs/formats/map-export.md has their layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "display/map/layer.h"
#include "geometry/map_object.h"
#include "platform/byte_io.h"

namespace zeph {

struct ExportHeader {
  std::uint16_t version = 0;
  std::uint32_t option1 = 0;
  std::uint16_t option2 = 0;
  Rect32 view{};
  double zoom = 0;
  DistanceUnit zoomUnit = DistanceUnit::Mile;
};

[[nodiscard]] Bytes qtf_EncodeHeader(const ExportHeader& header);

[[nodiscard]] bool qtf_IsExportedKind(const MapObject& object);

// Gathers the records of one layer. All coordinates given are those of the file.
class LayerBlock {
 public:
  LayerBlock(const Layer& layer, std::uint16_t number, const Rect32& bounds);

  // The object must be of an exported kind.
  void add(const MapObject& object, std::string_view name);

  // In the order of the file.
  [[nodiscard]] const Bytes& layerRecord() const { return layerRecord_; }
  [[nodiscard]] Bytes styleRecords() const;
  [[nodiscard]] const Bytes& objectRecords() const { return objectRecords_; }
  [[nodiscard]] const Bytes& nameRecords() const { return nameRecords_; }

  enum class StyleKind : std::uint8_t { Symbol = 1, Pen = 2, PenAndBrush = 3 };

  // What its kind does not use is zero.
  struct Style {
    StyleKind kind;
    SymbolStyle symbol{};
    PenStyle pen{};
    BrushStyle brush{};

    bool operator==(const Style&) const = default;
  };

 private:
  std::uint8_t styleNumber(const MapObject& object);
  std::uint32_t nameNumber(std::string_view name);

  bool fixedStyles_;
  std::vector<Style> styles_;
  std::unordered_map<std::string, std::uint32_t> nameNumbers_;
  Bytes layerRecord_;
  Bytes objectRecords_;
  Bytes nameRecords_;
};

}  // namespace zeph
