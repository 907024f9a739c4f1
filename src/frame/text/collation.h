// The sort order of texts in comparisons and index keys. Each byte has a weight in the normalisation
// table, which is read from the resource library; bytes of equal weight (a and A) sort as one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zeph {

using ByteTable = std::array<uint8_t, 256>;

// Checksums by which an index file tells whether it was sorted in this order.
struct SortSignatures {
  uint16_t full = 0;
  uint16_t printable = 0;  // of codes 32 to 126 only
};

// Reads the table of the system character set; false when the resource library has none. Attach
// calls this to fail early; everything below reads the table on first use.
[[nodiscard]] bool cs_Setup();

const ByteTable& cs_NormalisationTable();
SortSignatures cs_SortSignatures();

// Replaces each byte by its entry in the table, leaving two-byte characters alone.
void cs_MapBytes(std::span<char> text, const ByteTable& table);
// The text mapped through the normalisation table, as index keys hold it.
[[nodiscard]] std::string cs_Normalise(std::string_view text);
// Compares the normalised texts as unsigned bytes: -1, 0 or 1.
int cs_CollateCompare(std::string_view a, std::string_view b);

// Builds a table from its description: items ended by ';', each a character or "0x" and a code, which
// take ascending weights from 1. '@' makes the item the next weight instead, and the items between
// '(' and ')' do not advance it. Flaws are reported to the debugger output and skipped.
ByteTable cs_ParseNormalisation(std::string_view description);

}  // namespace zeph
