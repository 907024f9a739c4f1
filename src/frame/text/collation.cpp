/*
 * Gives texts their sort order by way of a 256-byte table of weights. The table is parsed from
 * resource texts on first use, kept in one shared record and loaded again once the system
 * character set has changed. Normalising, comparing and the checksums for index files all fetch it
 * through cs_NormalisationTable, so they agree on the order.
 */
#include "frame/text/collation.h"

#include <algorithm>
#include <bitset>
#include <numeric>
#include <optional>

#include "frame/checksum.h"
#include "frame/numeric.h"
#include "frame/text/charsets.h"
#include "frame/text/number_parse.h"
#include "frame/text/strings.h"
#include "messages/collation.h"
#include "platform/system/characters.h"
#include "platform/system/log.h"

namespace zeph {
namespace {

constexpr uint32_t kLastCode = 255;

// Reads a description one character at a time, gathering an item in token_ until ';'. Blanks are
// dropped and '@', '(', ')' and ';' act at once, so those characters can be given a weight only by
// code, as 0x20 for a blank. State carries over from item to item, so an object serves for one
// description.
class NormalisationParser {
 public:
  ByteTable parse(std::string_view description) {
    for (const char c : description) take(c);
    if (!token_.empty()) endToken();
    // Code 0 is left out: assign refuses it, so its weight stays 0.
    for (uint32_t code = 1; code <= kLastCode; ++code) {
      if (!assigned_[code]) complain(str_Format("Normalization table error: value for 0x%02x never set.", code));
    }
    return table_;
  }

 private:
  static void complain(std::string_view text) {
    log_Debug(text);
    log_Debug("xvt_terminate");
  }

  static void complainOfSyntax() { complain(res_GetString(msg::BadSortOrder)); }

  void take(char c) {
    switch (c) {
      case '@': settingWeight_ = true; break;
      case '(': holding_ = true; break;
      case ')': holding_ = false; break;
      case ' ': break;
      case ';': endToken(); break;
      default:
        if (std::string_view("0123456789ABCDEFabcdefXx").find(c) == kNotFound) complainOfSyntax();
        token_ += c;
    }
  }

  std::optional<uint32_t> hexToken() const {
    const auto parsed = token_.starts_with("0x") ? str_ParseHex32(token_) : std::nullopt;
    if (!parsed || parsed->end != token_.size()) return std::nullopt;
    return parsed->value;
  }

  void endToken() {
    const std::optional<uint32_t> hex = hexToken();
    if (!settingWeight_) {
      // An item that is not a hex code stands for its first character. An empty one reads the
      // terminating NUL, code 0, which assign refuses.
      assign(hex.value_or(static_cast<unsigned char>(token_[0])));
    } else if (hex && *hex <= kLastCode + 1) {
      weight_ = *hex;
    } else {
      complainOfSyntax();
    }
    settingWeight_ = false;
    token_.clear();
  }

  void assign(uint32_t code) {
    if (code < 1 || code > kLastCode) return complainOfSyntax();
    if (assigned_[code]) {
      complain(str_Format("Normalization table error: value 0x%02x set twice - once to 0x%02x, then to 0x%02x.", code,
                          table_[code], weight_));
    }
    assigned_[code] = true;
    table_[code] = static_cast<uint8_t>(weight_);
    // A ')' has already cleared holding_ when the ';' after it ends the item, so "(A;a);B" gives A
    // and a weight 1 and B weight 2, whereas "(A;a;)B" gives all three weight 1. At 255 the weight
    // stays put, and further items share it.
    if (!holding_ && weight_ < kLastCode) ++weight_;
  }

  ByteTable table_{};
  std::bitset<kLastCode + 1> assigned_;
  std::string token_;
  uint32_t weight_ = 1;
  bool settingWeight_ = false;
  bool holding_ = false;
};

std::optional<ByteTable> readTable(Message first) {
  if (!res_HasString(first)) return std::nullopt;
  std::string description;
  // The texts are joined with nothing between them, so an item may run on from one into the next.
  // A missing text or one that starts with a blank ends the description.
  for (Message next = first; res_HasString(next) && !res_GetString(next).starts_with(' '); next = next + 1) {
    description += res_GetString(next);
  }
  return cs_ParseNormalisation(description);
}

struct Collation {
  std::optional<Charset> loadedFor;
  ByteTable table{};
};

constinit Collation collation;

}  // namespace

ByteTable cs_ParseNormalisation(std::string_view description) { return NormalisationParser().parse(description); }

bool cs_Setup() {
  constexpr int kTextsPerSet = 100;
  const Charset system = cs_SystemCharset();
  // WindowsLatin1 is set 10, so its texts start 1000 after the first. The texts of set 0 serve any
  // set that has none of its own.
  std::optional<ByteTable> table = readTable(msg::SortOrderControls + static_cast<int>(system) * kTextsPerSet);
  if (!table) table = readTable(msg::SortOrderControls);
  if (!table) {
    log_Debug(res_GetString(msg::ResourceMissing));
    return false;
  }
  collation = {system, *table};
  return true;
}

const ByteTable& cs_NormalisationTable() {
  if (collation.loadedFor != cs_SystemCharset() && !cs_Setup()) {
    // A failed load leaves loadedFor alone, so bytes sort by their codes for now and the next call
    // tries again.
    std::iota(collation.table.begin(), collation.table.end(), uint8_t{0});
  }
  return collation.table;
}

SortSignatures cs_SortSignatures() {
  // Index files know one Latin-1 order by another signature than its checksum.
  constexpr uint16_t kRenamedChecksum = 44414;
  constexpr uint16_t kRenamedSignature = 5607;
  const std::span<const uint8_t> table = cs_NormalisationTable();
  const uint16_t checksum = util_Crc16(table);
  const bool renamed = checksum == kRenamedChecksum && cs_SystemCharset() == Charset::WindowsLatin1;
  return {.full = renamed ? kRenamedSignature : checksum, .printable = util_Crc16(table.subspan(' ', '~' - ' ' + 1))};
}

void cs_MapBytes(std::span<char> text, const ByteTable& table) {
  const CharacterTable& characters = sys_Characters();
  for (size_t at = 0; at < text.size(); ++at) {
    if (characters[text[at]].isLead) {
      ++at;
    } else {
      text[at] = static_cast<char>(table[static_cast<unsigned char>(text[at])]);
    }
  }
}

std::string cs_Normalise(std::string_view text) {
  std::string normalised(text);
  cs_MapBytes(normalised, cs_NormalisationTable());
  return normalised;
}

int cs_CollateCompare(std::string_view a, std::string_view b) {
  // Trail bytes must not be mapped, so this case compares whole mapped copies; the loop below
  // needs no copies.
  if (sys_Characters().doubleByte) return util_Sign(cs_Normalise(a).compare(cs_Normalise(b)));

  const ByteTable& table = cs_NormalisationTable();
  const size_t shared = std::min(a.size(), b.size());
  for (size_t at = 0; at < shared; ++at) {
    const int difference = table[static_cast<unsigned char>(a[at])] - table[static_cast<unsigned char>(b[at])];
    if (difference != 0) return util_Sign(difference);
  }
  // At most one text is longer than the shared part, and it sorts last: "ab" against "abc" gives 0
  // - 1.
  return static_cast<int>(a.size() > shared) - static_cast<int>(b.size() > shared);
}

}  // namespace zeph
