// The build tool that turns line_styles.txt into the line-style file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/styles/lines/line_opcodes.h"

namespace zeph {
namespace {

using Bytes = std::string;

// The places of the three bytes that start a style record.
enum RecordField { kLayerCount, kWidthFactor, kFlags, kRecordHeaderSize };

void put(Bytes& out, std::size_t byte) { out.push_back(static_cast<char>(byte)); }

// Low byte first, so 0x0102 is stored as 02 01. A value above 0xFFFF would lose its upper bits.
void put16(Bytes& out, std::size_t value) {
  put(out, value & 0xFF);
  put(out, value >> 8);
}

// Reads in the base the stream is set to. Equal bounds demand one exact number.
int readNumber(std::istream& in, int lowest, int highest) {
  int value = 0;
  if (!(in >> value) || value < lowest || value > highest) {
    throw std::runtime_error("expected a number from " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return value;
}

void compileOperand(char kind, std::istream& in, Bytes& code) {
  if (kind == 'u') {
    put(code, readNumber(in, 0, 255));
  } else if (kind == 's') {
    // Two's complement in one byte: -1 is stored as 0xFF.
    put(code, readNumber(in, -128, 127) & 0xFF);
  } else if (kind == 'n') {
    // The first number takes the low four bits, so 3 followed by 5 gives 0x53.
    const int low = readNumber(in, 0, 15);
    put(code, low | readNumber(in, 0, 15) << 4);
  } else {
    // High byte first: FF8000 gives FF, 80, 00. The hex mode stays on for the rest of this
    // element's stream.
    const int colour = readNumber(in >> std::hex, 0, 0xFFFFFF);
    for (const int shift : {16, 8, 0}) put(code, colour >> shift & 0xFF);
  }
}

void compileElement(const std::string& text, Bytes& code) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  const auto* op =
      std::find_if(kLineOps.begin(), kLineOps.end(), [&](const LineOpInfo& info) { return info.word == word; });
  if (op == kLineOps.end()) throw std::runtime_error("unknown element '" + word + "'");

  // The opcode is the word's position in kLineOps, so moving a row there changes the byte written
  // for it.
  put(code, op - kLineOps.begin());
  for (const char kind : op->operands) compileOperand(kind, in, code);
  if (in >> word) throw std::runtime_error("expected a comma before '" + word + "'");
}

void compileLayer(std::istream& in, Bytes& record) {
  Bytes code;
  for (std::string element; std::getline(in, element, ',');) compileElement(element, code);
  // Restart closes the code and counts towards the limit, which exists because the length in front
  // of the code has one byte. That leaves 254 bytes for the elements.
  put(code, static_cast<std::size_t>(LineOp::Restart));
  if (code.size() > 255) throw std::runtime_error("the layer is longer than 255 bytes");

  ++record[kLayerCount];
  put(record, code.size());
  record += code;
}

int coverFlag(const std::string& rule) {
  if (rule == "plus") return kCoversPlus;
  if (rule == "times") return kCoversTimes;
  if (rule == "plus-times") return kCoversPlusTimes;
  // No flag for this rule, but the factor that follows it is still stored.
  if (rule == "at-most") return 0;
  throw std::runtime_error("unknown cover rule '" + rule + "'");
}

Bytes compileStyleHeader(std::istream& in, int number) {
  // The number must equal the count of styles before this one, so styles run 0, 1, 2 without gaps.
  readNumber(in, number, number);
  int factor = 0;
  int flags = 0;
  for (std::string word; in >> word;) {
    if (word == "interleave") {
      flags |= kInterleavable;
    } else if (word == "covers" && in >> word) {
      flags |= coverFlag(word);
      factor = readNumber(in, 0, 255);
    } else {
      throw std::runtime_error("unknown option '" + word + "'");
    }
  }
  Bytes record(kRecordHeaderSize, '\0');
  record[kWidthFactor] = static_cast<char>(factor);
  record[kFlags] = static_cast<char>(flags);
  return record;
}

void compileLine(const std::string& line, std::vector<Bytes>& records) {
  // A # starts a comment, so colours have to be written as bare hex digits.
  std::istringstream in(line.substr(0, line.find('#')));
  std::string word;
  if (!(in >> word)) return;

  if (word == "style") {
    records.push_back(compileStyleHeader(in, static_cast<int>(records.size())));
  } else if (word == "layer" && !records.empty()) {
    compileLayer(in, records.back());
  } else {
    throw std::runtime_error("expected 'style' or one of its layers");
  }
}

Bytes link(const std::vector<Bytes>& records) {
  // Offsets count from the start of the file. Two bytes per record follow the header, so with
  // three records the first one lies 6 bytes after it. kLineStyleHeaderSize must match the 8 bytes
  // written below: ZPEN, size and count.
  const std::size_t firstRecord = kLineStyleHeaderSize + 2 * records.size();
  Bytes offsets;
  Bytes body;
  for (const Bytes& record : records) {
    put16(offsets, firstRecord + body.size());
    body += record;
  }
  const std::size_t size = firstRecord + body.size();
  if (records.size() > kMaxLineStyles || size > kMaxLineStyleFileSize) {
    throw std::runtime_error("the styles do not fit into one file");
  }

  Bytes file = "ZPEN";
  put16(file, size);
  put16(file, records.size());
  return file + offsets + body;
}

}  // namespace
}  // namespace zeph

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: compile_line_styles SOURCE OUTPUT\n", stderr);
    return 2;
  }

  // Stays 0 when the source cannot be opened. Errors from link or the output carry the number of
  // the last line read.
  int lineNumber = 0;
  try {
    std::ifstream source(argv[1]);
    if (!source) throw std::runtime_error("cannot be read");
    std::vector<zeph::Bytes> records;
    for (std::string line; std::getline(source, line);) {
      ++lineNumber;
      zeph::compileLine(line, records);
    }

    const zeph::Bytes file = zeph::link(records);
    // Opened after everything has compiled, so an error in the source leaves an earlier output
    // file as it was.
    std::ofstream output(argv[2], std::ios::binary);
    // The flush brings write errors out before the test; the destructor would swallow them.
    if (!(output << file << std::flush)) throw std::runtime_error("the output cannot be written");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, error.what());
    return 1;
  }
  return 0;
}
