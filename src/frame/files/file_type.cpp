#include "frame/files/file_type.h"

#include <algorithm>
#include <array>

namespace zeph {
namespace {

constexpr std::array<std::string_view, kFileTypeCount> kExtensions = {
    "",     ".TAB", ".",    ".WOR", ".TXT", ".MAP", ".ID",  ".IND", ".TMA", ".TIN",  // 0
    ".TDA", ".PRF", ".HLP", ".FNT", ".ABB", ".JQ",  ".JQX", ".DAT", ".DBF", ".WK1",  // 10
    ".WKS", ".XLS", ".CVF", ".ZMX", ".JQI", ".IMG", ".DXF", ".PIC", ".CVD", ".RPT",  // 20
    ".TAB", ".BMP", ".LAY", ".PEN", ".PRJ", ".WMF", "",     ".DEF", ".ERR", ".EXE",  // 30
    ".MNU", ".JQO", ".JQP", ".CLR", ".BIL", ".EPS", ".RAS", ".GIF", ".TIF", ".TLB",  // 40
    ".TMP", ".wk3", ".cpf", ".PCX", ".JPG", ".TGA", ".LDA", ".LMA", ".LIN", ".lnk",  // 50
    ".sql", ".wk4", ".aid", ".mdb", ".png", ".psd", ".thm", ".QRY", ".qtf",          // 60
};

constexpr std::array kTypesThatForce = {5, 6, 7, 8, 9, 10, 16, 28, 29, 41, 52, 56, 57, 58, 66, 67};

}  // namespace

std::string_view path_TypeExtension(FileType type) {
  const auto code = static_cast<std::size_t>(type);
  return code < kExtensions.size() ? kExtensions[code] : "";
}

bool path_TypeForcesExtension(FileType type) {
  return std::ranges::find(kTypesThatForce, static_cast<int>(type)) != kTypesThatForce.end();
}

}  // namespace zeph
