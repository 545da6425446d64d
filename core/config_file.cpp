#include "core/config_file.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_paths.h"
#include "core/data_place.h"
#include "core/data_text_scan.h"
#include "core/error_box.h"
#include "core/text_pieces.h"
#include "core/text_search.h"
#include "platform/fs/fs.h"
#include "platform/win/messagebox.h"

namespace {

bool EnterScriptsFolder() { return plat::fs::SetCurrentDirectory(ScriptPath().GetText()); }

void LeaveToDataFolder() { plat::fs::SetCurrentDirectory(DataPath().GetText()); }

// The text of ReadTextFile in a buffer of its own, with room for a NUL after it, and where its
// first empty line ("\r\n\r\n") starts (npos when none).
struct FileText {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::size_t emptyLine = std::string_view::npos;
  std::vector<std::size_t> blockSeparators;  // when asked for: where each starts, in order
};

// Room for size bytes and a NUL after them, not cleared first.
char* MakeRoom(std::unique_ptr<char[]>& bytes, std::size_t size) {
  bytes = std::make_unique_for_overwrite<char[]>(size + 1);
  return bytes.get();
}

// The file's bytes with lone LFs read as CR LF, cut to maxBytes (when >= 1) and then at the first
// NUL. A text without lone LFs is used as read: one scan finds the NUL and the empty lines, and
// the block separators when findBlocks.
FileText ReadFileText(const char* name, std::int32_t maxBytes, bool findBlocks) {
  const char* file = name ? name : "";
  if (!EnterScriptsFolder()) ShowError("Could not change to directory scripts");
  FileText text;
  const auto read = plat::fs::ReadFileInto(
      file, [&text](std::size_t size) { return MakeRoom(text.bytes, size); });
  if (!read) {
    std::string message = "File  " + plat::fs::CurrentDirectory() + "\\" + file + " not found!";
    // The data that named the file, when a loader said where it reads.
    if (const std::string place = CurrentDataPlace(); !place.empty()) {
      message += " (named in " + place + ")";
    }
    MessageBoxA(nullptr, message.c_str(), "Script read failed", MB_OK);
  }
  LeaveToDataFolder();
  if (!read) return text;
  const auto cut = [maxBytes](std::string_view bytes) {
    const auto most = static_cast<std::size_t>(maxBytes);
    return maxBytes >= 1 && bytes.size() > most ? bytes.substr(0, most) : bytes;
  };
  // Bytes before the first lone LF read the same turned or not: a text that ends (at maxBytes
  // or at a NUL) before any lone LF is used as read.
  std::vector<std::size_t>* const separators = findBlocks ? &text.blockSeparators : nullptr;
  std::string_view bytes = cut(*read);
  DataTextMarks marks = ScanDataText(bytes, separators);
  if (marks.loneLf) {
    const std::string crlf = plat::fs::ToCrLf(*read);
    bytes = cut(crlf);
    bytes = std::string_view(MakeRoom(text.bytes, bytes.size()), bytes.size());
    std::memcpy(text.bytes.get(), crlf.data(), bytes.size());
    text.blockSeparators.clear();
    marks = ScanDataText(bytes, separators);
  }
  text.size = marks.stop;
  text.bytes[text.size] = 0;
  text.emptyLine = marks.emptyLine;
  return text;
}

// Where "\r\n\r\n" occurs at or after from; npos when not. Found by its "\n\r", which CR LF
// text holds only at empty lines.
std::size_t FindDoubledLineEnd(std::string_view text, std::size_t from) {
  for (std::size_t at = from + 1; (at = FindBytePair(text, at, '\n', '\r')) != text.npos; ++at) {
    if (text[at - 1] == '\r' && at + 2 < text.size() && text[at + 2] == '\n') return at - 1;
  }
  return text.npos;
}

// Replaces every "\r\n\r\n" by "\r\n" in place, left to right without rescanning what was
// written (so four line ends in a row become two), the first at at; the new size.
std::size_t JoinDoubledLineEnds(char* data, std::size_t size, std::size_t at) {
  constexpr std::size_t kDoubled = 4;
  if (at == std::string_view::npos) return size;
  const std::string_view text(data, size);
  char* out = data + at;
  std::size_t from = at;
  do {
    std::memmove(out, data + from, at - from);
    out += at - from;
    *out++ = '\r';
    *out++ = '\n';
    from = at + kDoubled;
    at = FindDoubledLineEnd(text, from);
  } while (at != std::string_view::npos);
  std::memmove(out, data + from, size - from);
  return static_cast<std::size_t>(out - data) + size - from;
}

}  // namespace

String ReadTextFile(const char* name, std::int32_t maxBytes) {
  const FileText text = ReadFileText(name, maxBytes, false);
  return String::FromBytes(text.bytes.get(), static_cast<std::int32_t>(text.size));
}

// The blocks borrow their texts from the file's buffer, which the list keeps: each block ends
// where its separator's CR is overwritten by a NUL. A text with empty lines is split after they
// are joined; else at the separators its scan found.
void LoadConfigBlocks(BlockList* out, const char* name, std::int32_t maxBytes) {
  FileText text = ReadFileText(name, maxBytes, true);
  if (!out) return;
  if (text.size > 0) {
    char* const data = out->KeepBytes(std::move(text.bytes));
    const auto add = [&](std::string_view block) {
      data[block.data() - data + static_cast<std::ptrdiff_t>(block.size())] = 0;
      out->AddKeptBorrowed(block, {});
    };
    if (text.emptyLine == std::string_view::npos) {
      ForEachPieceAt(std::string_view(data, text.size), kBlockSeparator.size(),
                     text.blockSeparators, add);
    } else {
      const std::string_view kept(data, JoinDoubledLineEnds(data, text.size, text.emptyLine));
      ForEachPiece(kept, kBlockSeparator, String::kNoSplitLimit, add);
    }
  }
  out->Rewind();
}

namespace {

// The file a dotted name selects, relative to the scripts folder, and its selector.
struct DottedFile {
  String file;
  String selector;
};

DottedFile ResolveDottedName(const char* dottedName) {
  EnterScriptsFolder();
  String folders("");
  String rest(dottedName ? dottedName : "");
  // Leading parts that name folders (of the folders taken so far) become folders.
  for (;;) {
    const std::int32_t point = rest.Find('.');
    if (point == 0) break;
    const String part = rest.Mid(0, point);
    const String candidate = folders.ConcatString(part);
    if (!DirectoryExists(candidate.GetText())) break;
    folders = candidate + "\\";
    rest = rest.Mid(point + 1, -1);
  }
  LeaveToDataFolder();

  String selector("");
  const std::int32_t point = rest.Find('.');
  if (point != 0) {
    const std::int32_t last = rest.ReverseFind('.');
    if (last < rest.GetLength()) selector = rest.Mid(last + 1, -1);
    rest = rest.Mid(0, point);
  }
  return {folders.ConcatString(rest) + ".ini", selector};
}

}  // namespace

String LoadConfigFile(BlockList* out, const char* dottedName) {
  const DottedFile dotted = ResolveDottedName(dottedName);
  LoadConfigBlocks(out, dotted.file.GetText(), -1);
  return dotted.selector;
}

String ConfigFilePath(const char* dottedName) {
  return String("scripts\\") + ResolveDottedName(dottedName).file;
}

String GetScript(const char* dottedName) {
  BlockList blocks(true);
  const String selector = LoadConfigFile(&blocks, dottedName);
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *blocks.GetCurrent());
    const String* label = block.FindByName("label");
    const bool selected = selector.GetLength() == 0 || (label && label->EqualsString(selector));
    if (!selected) continue;
    if (const String* script = block.FindByName("script")) return String(*script);
  }
  return String("");
}

std::unique_ptr<BlockList> ScanDirectory(const char* pattern) {
  auto names = std::make_unique<BlockList>(true);
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA(pattern ? pattern : "", &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    names->Add(new String(entry.cFileName), "");
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return names;
}
