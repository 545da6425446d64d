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

// The text read (size bytes at the start of bytes, with room for a NUL after them) with lone LFs
// read as CR LF, cut to maxBytes (when >= 1) and then at the first NUL: one scan finds the lone
// LFs, the NUL and the empty lines, and the block separators when findBlocks. A text without
// lone LFs is used as read; else the scan copied its stretches between them whole into a buffer
// of the mended text.
FileText MendText(std::unique_ptr<char[]> bytes, std::size_t size, std::int32_t maxBytes,
                  bool findBlocks) {
  // Room for the separators of blocks of a usual size at once.
  constexpr std::size_t kUsualBlockBytes = 128;
  FileText text;
  text.bytes = std::move(bytes);
  const std::string_view read(text.bytes.get(), size);
  const std::size_t limit =
      maxBytes >= 1 ? static_cast<std::size_t>(maxBytes) : std::string_view::npos;
  if (findBlocks) text.blockSeparators.reserve(std::min(size, limit) / kUsualBlockBytes + 8);
  DataTextMarks marks = ScanDataText(read, limit, findBlocks ? &text.blockSeparators : nullptr);
  if (marks.mended) text.bytes = std::move(marks.mended);
  text.size = marks.stop;
  text.bytes[text.size] = 0;
  text.emptyLine = marks.emptyLine;
  return text;
}

// The file's text as MendText gives it; the empty text when the file cannot be read.
FileText ReadFileText(const char* name, std::int32_t maxBytes, bool findBlocks) {
  const char* file = name ? name : "";
  if (!EnterScriptsFolder()) ShowError("Could not change to directory scripts");
  std::unique_ptr<char[]> bytes;
  const auto read =
      plat::fs::ReadFileInto(file, [&bytes](std::size_t size) { return MakeRoom(bytes, size); });
  if (!read) {
    std::string message = "File  " + plat::fs::CurrentDirectory() + "\\" + file + " not found!";
    // The data that named the file, when a loader said where it reads.
    if (const std::string place = CurrentDataPlace(); !place.empty()) {
      message += " (named in " + place + ")";
    }
    MessageBoxA(nullptr, message.c_str(), "Script read failed", MB_OK);
  }
  LeaveToDataFolder();
  if (!read) return {};
  return MendText(std::move(bytes), read->size(), maxBytes, findBlocks);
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

// Appends the text's blocks to out and rewinds out. The blocks borrow their texts from the
// text's buffer, which the list keeps: each block ends where its separator's CR is overwritten
// by a NUL. A text with empty lines is split after they are joined; else at the separators its
// scan found.
void SplitIntoBlocks(BlockList* out, FileText text) {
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

}  // namespace

String ReadTextFile(const char* name, std::int32_t maxBytes) {
  const FileText text = ReadFileText(name, maxBytes, false);
  return String::FromBytes(text.bytes.get(), static_cast<std::int32_t>(text.size));
}

void LoadConfigBlocks(BlockList* out, const char* name, std::int32_t maxBytes) {
  SplitIntoBlocks(out, ReadFileText(name, maxBytes, true));
}

void LoadConfigBlocksFromBytes(BlockList* out, std::unique_ptr<char[]> bytes, std::size_t size) {
  SplitIntoBlocks(out, MendText(std::move(bytes), size, -1, true));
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
