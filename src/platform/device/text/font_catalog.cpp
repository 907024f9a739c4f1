/*
 * Answers font requests with open FreeType faces, using Fontconfig to rank what is installed. A
 * request goes first to the remembered answers, then to a sorted search, which opens candidates
 * until one is usable. Faces are remembered apart from answers, so different requests can share a
 * face. The library owns the faces, so face pointers are valid only while the catalog lives.
 */
#include "platform/device/text/font_catalog.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>

#include <new>
#include <optional>

#include "platform/owned.h"

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define ZEPH_CHECKS_LEAKS
#endif
#endif

namespace zeph {
namespace {

constexpr std::size_t kMaxAnswers = 4096;

struct InstalledFonts {
  std::shared_ptr<FontCatalog> catalog;
  // Empty until first asked, which differs from a stored false.
  std::optional<bool> hasRightToLeft;
};

InstalledFonts installed;

FcConfig* loadConfig() {
#ifdef ZEPH_CHECKS_LEAKS
  const __lsan::ScopedDisabler notOurs;  // Fontconfig loses a few bytes while it parses its own files.
#endif
  return FcInitLoadConfigAndFonts();
}

void addFamily(FcPattern* pattern, const char* family) {
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

// Reads the character set from Fontconfig's pattern, so no face needs opening to rule it out. The
// set belongs to the pattern and must not be freed here.
bool hasCharacter(const FcPattern* font, char32_t character) {
  FcCharSet* characters = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
         FcCharSetHasChar(characters, character) != FcFalse;
}

}  // namespace

std::shared_ptr<FontCatalog> FontCatalog::shared() {
  if (!installed.catalog) installed.catalog = std::make_shared<FontCatalog>();
  return installed.catalog;
}

FontCatalog::FontCatalog() {
  if (FT_Init_FreeType(&library_) != 0) throw std::bad_alloc();
}

FontCatalog::~FontCatalog() {
  FT_Done_FreeType(library_);  // closes the faces
  if (config_) FcConfigDestroy(config_);
}

FT_Face FontCatalog::match(const std::string& family, bool bold, bool italic) {
  return find({family, 0, bold, italic});
}

FT_Face FontCatalog::covering(char32_t character, bool bold, bool italic) {
  return find({"", character, bold, italic});
}

FT_Face FontCatalog::find(const Request& request) {
  if (const auto known = answers_.find(request); known != answers_.end()) return known->second;
  // Dropping the answers invalidates no face: those stay in faces_, and a repeated search finds
  // them there.
  if (answers_.size() == kMaxAnswers) answers_.clear();
  // A null result is kept too, so a character that no face has costs one search rather than one
  // per use.
  return answers_[request] = search(request);
}

FT_Face FontCatalog::search(const Request& request) {
  if (!config_) config_ = loadConfig();
  const Owned<FcPattern, FcPatternDestroy> pattern(FcPatternCreate());
  if (!config_ || !pattern) return nullptr;

  const auto& [family, character, bold, italic] = request;
  if (!family.empty()) addFamily(pattern.get(), family.c_str());
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
  // Added after the configuration's substitutions, this stands behind the requested family and its
  // aliases as a last resort. With no family given, it still steers the order.
  addFamily(pattern.get(), "sans-serif");
  FcDefaultSubstitute(pattern.get());

  // All faces, best first, so that one which cannot be opened gives way to the next.
  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off. Otherwise Fontconfig would drop fonts that add no characters to
  // those before them, and they could not step in when an earlier one fails to open.
  const Owned<FcFontSet, FcFontSetDestroy> fonts(FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result));
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    if (character != 0 && !hasCharacter(fonts->fonts[i], character)) continue;
    if (FT_Face face = open(fonts->fonts[i])) return face;
  }
  return nullptr;
}

FT_Face FontCatalog::open(const FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);

  const char* path = reinterpret_cast<const char*>(file);
  // The entry starts as null and stays so if the file cannot be opened or is not scalable, so a
  // bad file is tried only once.
  const auto [entry, isNew] = faces_.try_emplace({path, index}, nullptr);
  FT_Face face = nullptr;
  if (isNew && FT_New_Face(library_, path, index, &face) == 0) {
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
      entry->second = face;
    } else {
      FT_Done_Face(face);
    }
  }
  return entry->second;
}

bool dev_HasRightToLeftFont() {
  constexpr char32_t kHebrewAlef = 0x05D0;
  constexpr char32_t kArabicAlef = 0x0627;
  // Hebrew is tried first, and Arabic only if no face has it. Fonts installed later do not change
  // the answer.
  if (!installed.hasRightToLeft) {
    const auto catalog = FontCatalog::shared();
    installed.hasRightToLeft =
        catalog->covering(kHebrewAlef, false, false) || catalog->covering(kArabicAlef, false, false);
  }
  return *installed.hasRightToLeft;
}

}  // namespace zeph
