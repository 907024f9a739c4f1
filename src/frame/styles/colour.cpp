/*
 * Looks system colours up in a fixed table, whatever the desktop's settings; index 18, for
 * example, is white.
 */
#include "frame/styles/colour.h"

#include <array>
#include <utility>

namespace zeph {

Colour win_SysColour(int index) {
  static constexpr std::array<Colour, 24> kColours = {
      kSilver, kWhite, kGrey,  kBlack, kGrey,  kWhite, kBlack, kGrey,    //
      kRed,    kWhite, kBlack, kGrey,  kGrey,  kWhite, kBlack, kSilver,  //
      kGrey,   kGrey,  kWhite, kBlack, kBlack, kBlack, kBlack, kBlack,
  };
  // std::cmp_less compares signed with unsigned by value.
  return index >= 0 && std::cmp_less(index, kColours.size()) ? kColours[index] : kBlack;
}

}  // namespace zeph
