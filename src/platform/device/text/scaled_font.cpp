/*
 * Turns a face name, size and style into measured glyph outlines, and those into pixel coverage.
 * ScaledFont::get looks in a list of recent fonts and builds one on a miss; construction settles
 * on a FreeType face or the built-in symbols and derives the metrics, loading a few glyphs to do
 * so. Each glyph is made on first request and then kept, and render rasterises it into a second
 * cache that is keyed by the glyph's address. Callers fetch a glyph first, render it afterwards,
 * and use each rendered result before asking for the next.
 */
#include "platform/device/text/scaled_font.h"

#include <freetype/freetype.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/device/text/font_catalog.h"
#include "platform/device/text/symbol_face.h"
#include "platform/system/characters.h"
#include "platform/system/code_page.h"

namespace zeph {
namespace {

constexpr int kMaxEm = 16384;
constexpr std::size_t kMaxFonts = 48;

// Larger glyphs are rendered afresh each time, and only where they are visible.
constexpr double kMaxCachedEm = 128;
constexpr std::size_t kMaxCoverageBytes = 1 << 20;
constexpr std::size_t kCoverageOverhead = 160;

// For faces that have no bold or italic of their own.
constexpr double kBoldPerEm = 1.0 / 24;
// The y axis points down, so a point 100 pixels above the baseline, at y = -100, moves 21 pixels
// to the right while the baseline stays where it is.
constexpr GlyphTransform kSlant = {.xy = -0.21};

constexpr double kSymbolAscent = 0.8;

// Where a pictorial face keeps the character for each byte.
constexpr char32_t kPictorialBase = 0xF000;

struct FontCache {
  std::vector<std::shared_ptr<ScaledFont>> recent;  // latest first
};

FontCache cache;

int nearest(double value) { return static_cast<int>(std::lround(value)); }

std::string toUtf8(std::string_view text) {
  std::string bytes;
  for (const char32_t c : sys_DecodeText(text)) {
    const int following = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    // U+00E9 has one following byte: 0xFF80 >> 1 is 0x7FC0, of which the cast to char keeps 0xC0,
    // and the top bits add 3 to give 0xC3. The loop then appends 0x80 | 0x29, or 0xA9.
    const unsigned lead = following == 0 ? 0 : 0xFF80U >> following;
    bytes += static_cast<char>(lead | c >> (6 * following));
    for (int i = following - 1; i >= 0; --i) bytes += static_cast<char>(0x80 | (c >> (6 * i) & 0x3F));
  }
  return bytes;
}

// FreeType selects a Unicode map wherever a face has one.
bool isPictorial(FT_Face face) {
  if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
  return face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
}

// A face with no map selected gives 0 at first; isPictorial then selects its symbol map, and the
// second lookup finds byte 0x41 at 0xF041.
FT_UInt glyphIndex(FT_Face face, char32_t character) {
  const FT_UInt index = FT_Get_Char_Index(face, character);
  return index == 0 && isPictorial(face) ? FT_Get_Char_Index(face, kPictorialBase + character) : index;
}

}  // namespace

std::shared_ptr<ScaledFont> ScaledFont::get(Key key) {
  key.em = std::clamp(key.em, 1, kMaxEm);
  auto& recent = cache.recent;
  auto found = std::find_if(recent.begin(), recent.end(), [&](const auto& font) { return font->key() == key; });
  if (found == recent.end()) {
    // The last font is the one asked for least recently. This gives up only the cache's share, so
    // a caller that still holds the font can go on using it.
    if (recent.size() == kMaxFonts) recent.pop_back();
    found = recent.insert(recent.end(), std::make_shared<ScaledFont>(std::move(key)));
  }
  std::rotate(recent.begin(), found, found + 1);
  return recent.front();
}

ScaledFont::ScaledFont(Key key) : key_(std::move(key)), catalog_(FontCatalog::shared()) {
  const bool symbols = sys_CompareText(key_.face, kSymbolFaceName, LetterCase::Ignored) == 0;
  if (!symbols) face_ = catalog_->match(toUtf8(key_.face), key_.bold, key_.italic);

  // If no face matches, face_ stays null as it does for the symbol face, and this flag makes
  // symbolGlyph show a placeholder for each character above the space.
  metrics_.scalable = symbols || face_;
  metrics_.ascent = nearest(key_.em * kSymbolAscent);
  metrics_.descent = key_.em - metrics_.ascent;
  if (face_) measureFace();

  // The lines under and through the text, as parts of the em.
  constexpr double kLineThickness = 0.06;
  constexpr double kBoldLineThickness = 0.09;
  constexpr double kUnderlineDepth = 0.09;
  constexpr double kStrikeOutHeight = 0.27;
  const int thickness = std::max(1, nearest(key_.em * (key_.bold ? kBoldLineThickness : kLineThickness)));
  // The minimum keeps the rule inside the cell: with a depth of 2, a thickness of 1 and a descent
  // of 2 it starts at 1 and ends on the cell's lower edge.
  underline_ = {std::min(nearest(key_.em * kUnderlineDepth), metrics_.descent - thickness), thickness};
  strikeOut_ = {-nearest(key_.em * kStrikeOutHeight + thickness / 2.0), thickness};
}

void ScaledFont::measureFace() {
  const double scale = static_cast<double>(key_.em) / face_->units_per_EM;
  double above = face_->ascender * scale;
  double below = -face_->descender * scale;
  // The cell is to hold all the ink, and in many faces these reach beyond the stated ascender and descender.
  for (const char32_t character : std::u32string_view(U"\u00C5\u00C9|_gy")) {
    // glyph() would borrow a missing character from another face, whose ink must not stretch this
    // face's cell.
    if (glyphIndex(face_, character) == 0) continue;
    above = std::max(above, -glyph(character).ink.top);
    below = std::max(below, glyph(character).ink.bottom);
  }
  metrics_.ascent = static_cast<int>(std::ceil(above));
  // The height never falls below the em, so the internal leading is never negative: an em of 20
  // with 14.2 above and 3.5 below gives 15 and max(4, 5) = 5.
  metrics_.descent = std::max(static_cast<int>(std::ceil(below)), key_.em - metrics_.ascent);
  metrics_.internalLeading = metrics_.height() - key_.em;
  metrics_.externalLeading = std::max(0, nearest(face_->height * scale) - metrics_.height());
}

std::string ScaledFont::faceName() const {
  if (!face_) return std::string(kSymbolFaceName);
  return face_->family_name ? face_->family_name : key_.face;
}

std::u32string ScaledFont::decode(std::string_view text) const {
  if (face_ && !isPictorial(face_)) return sys_DecodeText(text);
  std::u32string codes;
  for (const char byte : text) codes += static_cast<unsigned char>(byte);
  return codes;
}

const Glyph& ScaledFont::glyph(char32_t character) {
  if (const auto known = glyphs_.find(character); known != glyphs_.end()) return known->second;
  Glyph made = face_ ? faceGlyph(character) : symbolGlyph(character);
  made.ink = made.outline.bounds();
  // Entries keep their address when the map grows and are never erased, which the pointers held by
  // TextLine and the keys of coverages_ depend on.
  return glyphs_[character] = std::move(made);
}

Glyph ScaledFont::symbolGlyph(char32_t character) const {
  const double cell = key_.em;
  Outline outline = dev_SymbolOutline(metrics_.scalable || character <= U' ' ? character : kNoCharacter, cell);
  if (key_.bold) outline.embolden(cell * kBoldPerEm);
  if (key_.italic) outline.transform(kSlant);

  // Sharp corners grow a long way when they are made bold or slanted.
  const GlyphBounds ink = outline.bounds();
  // At most 1, so symbols are shrunk but never enlarged. In a cell of 20, ink whose longer span
  // runs from -2 to 23 is scaled by 0.8 to -1.6..18.4 and then shifted by 1.6 to fill 0..20.
  const double fit = cell / std::max({cell, ink.right - ink.left, ink.bottom - ink.top});
  outline.transform({.xx = fit, .yy = fit}, {(cell - fit * (ink.left + ink.right)) / 2,
                                             (cell - fit * (ink.top + ink.bottom)) / 2 - metrics_.ascent});
  return {.outline = std::move(outline), .advance = cell};
}

Glyph ScaledFont::faceGlyph(char32_t character) const {
  if (character < U' ') return {};
  FT_Face face = face_;
  if (glyphIndex(face, character) == 0) {
    if (FT_Face other = catalog_->covering(character, key_.bold, key_.italic)) face = other;
  }
  // Light hinting moves points up and down only, so widths stay in proportion to the size.
  const FT_Int32 hinting = key_.em <= kMaxCachedEm ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
  if (FT_Set_Pixel_Sizes(face, 0, key_.em) != 0) return {};
  if (FT_Load_Glyph(face, glyphIndex(face, character), FT_LOAD_NO_BITMAP | hinting) != 0) return {};
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};

  Glyph glyph = {.outline = Outline(face->glyph->outline),
                 .advance = static_cast<double>(face->glyph->linearHoriAdvance) / 0x10000};
  // Tested on the face that supplied the glyph, so a substitute that is already bold is not
  // thickened again.
  if (key_.bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0) {
    glyph.outline.embolden(key_.em * kBoldPerEm);
    glyph.advance += key_.em * kBoldPerEm;
  }
  if (key_.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0) glyph.outline.transform(kSlant);
  return glyph;
}

ScaledFont::PlacedCoverage ScaledFont::render(const Glyph& glyph, const GlyphTransform& transform, GlyphPoint position,
                                              Edges edges, const DeviceRect& clip) {
  const double em = key_.em * std::max({1.0, std::abs(transform.xx), std::abs(transform.xy)});
  if (em > kMaxCachedEm) return render(glyph.outline, transform, position, edges, clip);

  // A crisp glyph starts on a whole pixel, so that a letter has one shape throughout a line.
  const int steps = edges == Edges::Smooth ? kStepsPerPixel : 1;
  // For smooth edges 10.3 becomes 41 quarters, or 10.25: whole pixel 10 and step 1. Unlike a cast,
  // floor also keeps the fraction from going negative: -0.3 becomes -0.25, which is pixel -1 and
  // step 3.
  const GlyphPoint snapped = {std::floor(position.x * steps + 0.5) / steps,
                              std::floor(position.y * steps + 0.5) / steps};
  const GlyphPoint whole = {std::floor(snapped.x), std::floor(snapped.y)};
  const GlyphPoint fraction = {snapped.x - whole.x, snapped.y - whole.y};

  const CoverageKey key = {&glyph, nearest(fraction.x * steps), nearest(fraction.y * steps), edges, transform};
  auto found = coverages_.find(key);
  if (found == coverages_.end()) {
    // Checked before the insertion, so the coverage about to be returned survives and the total
    // may pass the limit by one entry.
    if (coverageBytes_ > kMaxCoverageBytes) {
      coverages_.clear();
      coverageBytes_ = 0;
    }
    Outline outline = glyph.outline;
    outline.transform(transform, fraction);
    found = coverages_.emplace(key, outline.render(catalog_->library(), edges)).first;
    coverageBytes_ += found->second.values.size() + kCoverageOverhead;
  }
  return {found->second, {nearest(whole.x), nearest(whole.y)}};
}

ScaledFont::PlacedCoverage ScaledFont::render(Outline outline, const GlyphTransform& transform, GlyphPoint position,
                                              Edges edges, const DeviceRect& clip) {
  outline.transform(transform, position);
  // The outline has already been moved to its final position, so the area is in device pixels and
  // the offset is zero.
  uncached_ = outline.render(catalog_->library(), edges, clip);
  return {uncached_, {}};
}

}  // namespace zeph
