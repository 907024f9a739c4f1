#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct _FcConfig;
struct _FcPattern;

namespace zeph {

// The scalable faces installed on the machine. It has its own Fontconfig configuration and FreeType library, apart from
// any that the host uses. Faces stay open for as long as the catalog lives.
class FontCatalog {
 public:
  static std::shared_ptr<FontCatalog> shared();

  FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;
  ~FontCatalog();

  FT_LibraryRec_* library() const { return library_; }

  // The face nearest to a family named in UTF-8, a sans-serif for an unknown one. Null only when there is no face at
  // all.
  FT_FaceRec_* match(const std::string& family, bool bold, bool italic);
  // A face that has the character, or null.
  FT_FaceRec_* covering(char32_t character, bool bold, bool italic);

 private:
  using Request = std::tuple<std::string, char32_t, bool, bool>;  // family, character or 0, bold, italic

  FT_FaceRec_* find(const Request& request);
  FT_FaceRec_* search(const Request& request);
  FT_FaceRec_* open(const _FcPattern* font);

  FT_LibraryRec_* library_ = nullptr;
  _FcConfig* config_ = nullptr;                                // loaded when first needed: the symbol face does without
  std::map<std::pair<std::string, int>, FT_FaceRec_*> faces_;  // by file and index
  std::map<Request, FT_FaceRec_*> answers_;
};

// Whether a face that covers Hebrew or Arabic is installed. The first answer is kept.
bool dev_HasRightToLeftFont();

}  // namespace zeph
