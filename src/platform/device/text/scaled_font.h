#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/device/text/outline.h"
#include "platform/device/tools.h"

struct FT_FaceRec_;

namespace zeph {

class FontCatalog;

// A character's shape, measured from its start on the baseline.
struct Glyph {
  Outline outline;
  GlyphBounds ink;
  double advance = 0;
};

// A rule along the text, in whole pixels below the baseline.
struct TextRule {
  int top = 0;
  int thickness = 1;
};

// A face at one size, with the glyphs that were asked of it. All lengths are pixels of the device's vertical axis.
class ScaledFont {
 public:
  // Glyphs are placed to a quarter of a pixel, which keeps the spacing even at any size and angle.
  static constexpr int kStepsPerPixel = 4;

  struct Key {
    std::string face;
    int em = 0;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const Key&, const Key&) = default;
  };

  // From a cache of the most recent ones. The em is held within 1..16384.
  static std::shared_ptr<ScaledFont> get(Key key);

  explicit ScaledFont(Key key);

  const Key& key() const { return key_; }
  const FontMetrics& metrics() const { return metrics_; }
  TextRule underline() const { return underline_; }
  TextRule strikeOut() const { return strikeOut_; }
  std::string faceName() const;

  std::u32string decode(std::string_view text) const;
  // A character that the face lacks is taken from one that has it. Valid for as long as the font.
  const Glyph& glyph(char32_t character);

  struct PlacedCoverage {
    const Coverage& coverage;  // valid until the font next renders
    DevicePoint offset;        // to be added to its area
  };
  // The pixels of a glyph that starts at `position`; at least those within the clip.
  PlacedCoverage render(const Glyph& glyph, const GlyphTransform& transform, GlyphPoint position, Edges edges,
                        const DeviceRect& clip);
  // The same for any shape, which is not cached.
  PlacedCoverage render(Outline outline, const GlyphTransform& transform, GlyphPoint position, Edges edges,
                        const DeviceRect& clip);

 private:
  using CoverageKey = std::tuple<const Glyph*, int, int, Edges, GlyphTransform>;  // with the steps into the pixel

  void measureFace();
  Glyph symbolGlyph(char32_t character) const;
  Glyph faceGlyph(char32_t character) const;

  Key key_;
  std::shared_ptr<FontCatalog> catalog_;
  FT_FaceRec_* face_ = nullptr;  // null for the symbol face
  FontMetrics metrics_;
  TextRule underline_;
  TextRule strikeOut_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::map<CoverageKey, Coverage> coverages_;
  std::size_t coverageBytes_ = 0;
  Coverage uncached_;
};

}  // namespace zeph
