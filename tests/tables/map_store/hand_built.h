// Map files put together from bare numbers, without any of the library's own writing code.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace zeph::test {

// Collects bytes through chained calls, each of which returns the same object. Numbers are stored
// in the byte order of the machine that runs the tests.
struct Raw {
  std::string bytes;

  Raw& u8(std::initializer_list<int> values) { return numbers<std::uint8_t>(values); }
  Raw& u16(std::initializer_list<int> values) { return numbers<std::uint16_t>(values); }
  Raw& u32(std::initializer_list<std::int64_t> values) { return numbers<std::uint32_t>(values); }
  Raw& f64(std::initializer_list<double> values) { return numbers<double>(values); }
  Raw& add(const Raw& more) { return text(more.bytes); }

  // Fills up to width with zeros, counted from where the text starts: "Name" with width 32 gets 28
  // of them. A longer text is not cut.
  Raw& text(const std::string& value, std::size_t width = 0) {
    bytes += value;
    return padTo(bytes.size() - value.size() + width);
  }

  // Only ever grows the bytes, so contents that are too long push whatever follows off its place.
  Raw& padTo(std::size_t size) {
    if (bytes.size() < size) bytes.resize(size);
    return *this;
  }

  // Overwrites in place. Zeros first fill any gap before the position, and bytes that run past the
  // end extend the file.
  Raw& patch(std::size_t at, const Raw& with) {
    padTo(at).bytes.replace(at, with.bytes.size(), with.bytes);
    return *this;
  }

  int size() const { return static_cast<int>(bytes.size()); }

 private:
  template <class Stored, class Given>
  Raw& numbers(std::initializer_list<Given> values) {
    for (const Given value : values) {
      // The cast wraps negative values, so u16({-2000}) stores 63536, the same bits as the signed
      // number.
      const auto stored = static_cast<Stored>(value);
      bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
    }
    return *this;
  }
};

inline Raw handBuiltLengths() {
  constexpr int d = 0x80;
  return Raw()
      .u8({0, 10, 14, 21, 14, 22, 27, d + 34, d + 38, d + 43, 26, 42, 47, d + 37, d + 41, d + 53, d + 39, d + 53,
           d + 89})
      .u8({15, 23, 35, 19, 31, 43, 15, 23, 35, 79, 87, 99, d + 28, d + 36, d + 41, d + 32, d + 40, d + 45})
      .u8({d + 36, d + 40, d + 45, 22, 26, 57, 13, 17, 55, d + 37, d + 41, d + 53, d + 36, d + 40, d + 45})
      .padTo(256);
}

// The first 1024 bytes of a file without objects, in millionths of a degree.
inline Raw handBuiltFront(double unitsFactor = 1) {
  Raw front = handBuiltLengths();
  // The header proper begins at 256, hence the offsets written as 256 + n: the magic number lies
  // at 256, the version at 260 and the block size at 262.
  front.u32({42424242}).u16({500, 512}).f64({unitsFactor}).padTo(256 + 94).u8({0, 0, 6, 2, 1, '3'});
  return front.padTo(256 + 109).u8({1, 29, 13}).f64({1e6, 1e6, 0, 0}).padTo(1024);
}

inline const Raw kRawPen = Raw().u8({3, 5, 0, 0x11, 0x22, 0x33});
inline const Raw kRawBrush = Raw().u8({7, 1, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99});
inline const Raw kRawSymbol = Raw().u16({300, 18}).u8({0, 0xAA, 0xBB, 0xCC});
inline const Raw kRawName = Raw().text("Name", 32);

// One object block at 1024 with its base at (1000, 2000), a coordinate block at 1536, and a style block at 2048 that
// holds one of each kind.
inline Raw handBuiltFile(const Raw& records, const Raw& coordData = {}) {
  Raw file = handBuiltFront();
  file.patch(256 + 16, Raw().u32({0, 0, 5000, 5000, 0, 0, 0, 0, 1024, 0, 2048}));
  file.patch(256 + 95, Raw().u8({1})).patch(256 + 100, Raw().u8({1, 1, 1, 1, 1}));
  // This block header takes 2 + 2 + 4 * 4 = 20 bytes, so the first record lies at 1044 and at most
  // 492 bytes of records fit before 1536. The coordinate header takes 8, which puts its data at
  // 1544.
  file.u16({2, records.size()}).u32({1000, 2000, 1536, 1536}).add(records).padTo(1536);
  file.u16({3, coordData.size()}).u32({0}).add(coordData).padTo(2048);
  // Each style is preceded by a kind byte and a four-byte number: 5 + 6 for the pen, 5 + 8 for the
  // brush, 5 + 32 for the name and 5 + 8 for the symbol.
  file.u16({5, 11 + 13 + 37 + 13}).u32({0});
  file.u8({1}).u32({1}).add(kRawPen).u8({2}).u32({1}).add(kRawBrush);
  return file.u8({3}).u32({1}).add(kRawName).u8({4}).u32({1}).add(kRawSymbol).padTo(2560);
}

}  // namespace zeph::test
