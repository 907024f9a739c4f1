#include "frame/files/text_file.h"

#include <algorithm>
#include <array>

#include "frame/files/file_table.h"

namespace zeph {
namespace {

constexpr std::string_view kEndOfFileMark = "\x1A";

bool isLineEnd(std::uint8_t byte) { return byte == '\r' || byte == '\n'; }

void skipLineFeed(FileHandle file) {
  std::array<std::uint8_t, 1> next{};
  if (file_Read(file, next) == 1 && next[0] != '\n') file_Seek(file, -1, SeekFrom::Current);
}

std::string readRawLine(FileHandle file, std::size_t limit) {
  std::string line;
  constexpr std::size_t kPieceBytes = 128;  // most lines end within one piece
  std::array<std::uint8_t, kPieceBytes> buffer{};
  while (line.size() < limit) {
    const auto room = std::span(buffer).first(std::min(buffer.size(), limit - line.size()));
    const auto piece = room.first(file_Read(file, room));
    if (piece.empty()) break;

    const auto end = std::ranges::find_if(piece, isLineEnd);
    line.append(piece.begin(), end);
    if (end != piece.end()) {
      file_Seek(file, end + 1 - piece.end(), SeekFrom::Current);
      if (*end == '\r') skipLineFeed(file);
      line += '\n';
      break;
    }
  }
  return line;
}

}  // namespace

void file_SetCharset(FileHandle file, Charset charset) {
  if (FileSlot* slot = slotOf(file)) slot->charset = charset;
}

Charset file_GetCharset(FileHandle file) {
  const FileSlot* slot = slotOf(file);
  return slot != nullptr ? slot->charset : cs_SystemCharset();
}

std::optional<std::string> file_ReadLine(FileHandle file, std::size_t limit) {
  std::string line = readRawLine(file, limit);
  if (line.empty() || (line == kEndOfFileMark && file_AtEof(file))) return std::nullopt;
  cs_Convert(line, file_GetCharset(file), cs_SystemCharset());
  return line;
}

bool file_WriteText(FileHandle file, std::string_view text) {
  const Charset charset = file_GetCharset(file);
  std::string converted(text);
  cs_Convert(converted, cs_SystemCharset(), charset);

  const std::string_view lineEnd = cs_LineEnd(charset);
  Bytes bytes;
  for (const char c : converted) {
    if (c == '\n') {
      bytes.insert(bytes.end(), lineEnd.begin(), lineEnd.end());
    } else {
      bytes.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return file_Write(file, bytes);
}

}  // namespace zeph
