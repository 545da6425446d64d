#include "core/config_file.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "core/data_paths.h"
#include "core/error_box.h"
#include "core/text_pieces.h"
#include "core/text_search.h"
#include "platform/fs/fs.h"
#include "platform/win/messagebox.h"

namespace {

bool EnterScriptsFolder() { return plat::fs::SetCurrentDirectory(ScriptPath().GetText()); }

void LeaveToDataFolder() { plat::fs::SetCurrentDirectory(DataPath().GetText()); }

// The text of ReadTextFile as the file's own buffer, cut at its first NUL.
std::string ReadFileText(const char* name, std::int32_t maxBytes) {
  const char* file = name ? name : "";
  if (!EnterScriptsFolder()) ShowError("Could not change to directory scripts");
  std::string text;
  if (auto bytes = plat::fs::ReadTextFile(file, maxBytes)) {
    text = std::move(*bytes);
    text.resize(std::strlen(text.c_str()));
  } else {
    const std::string message =
        "File  " + plat::fs::CurrentDirectory() + "\\" + file + " not found!";
    MessageBoxA(nullptr, message.c_str(), "Script read failed", MB_OK);
  }
  LeaveToDataFolder();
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
// written (so four line ends in a row become two).
void JoinDoubledLineEnds(std::string& text) {
  constexpr std::size_t kDoubled = 4;
  std::size_t at = FindDoubledLineEnd(text, 0);
  if (at == std::string::npos) return;
  char* const data = text.data();
  char* out = data + at;
  std::size_t from = at;
  do {
    std::memmove(out, data + from, at - from);
    out += at - from;
    *out++ = '\r';
    *out++ = '\n';
    from = at + kDoubled;
    at = FindDoubledLineEnd(text, from);
  } while (at != std::string::npos);
  std::memmove(out, data + from, text.size() - from);
  text.resize(static_cast<std::size_t>(out - data) + text.size() - from);
}

}  // namespace

String ReadTextFile(const char* name, std::int32_t maxBytes) {
  const std::string text = ReadFileText(name, maxBytes);
  return String::FromBytes(text.data(), static_cast<std::int32_t>(text.size()));
}

// The blocks borrow their texts from the file's buffer, which the list keeps: each block ends
// where its separator's CR is overwritten by a NUL.
void LoadConfigBlocks(BlockList* out, const char* name, std::int32_t maxBytes) {
  std::string text = ReadFileText(name, maxBytes);
  if (!out) return;
  if (!text.empty()) {
    std::string& kept = out->KeepText(std::move(text));
    JoinDoubledLineEnds(kept);
    char* const data = kept.data();
    ForEachPiece(kept, "\r\nBLOCK\r\n", String::kNoSplitLimit, [&](std::string_view block) {
      data[block.data() - data + static_cast<std::ptrdiff_t>(block.size())] = 0;
      out->AddKept(String::Borrow(block.data(), static_cast<std::int32_t>(block.size())),
                   String(""));
    });
  }
  out->Rewind();
}

String LoadConfigFile(BlockList* out, const char* dottedName) {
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
  const String file = folders.ConcatString(rest) + ".ini";
  LoadConfigBlocks(out, file.GetText(), -1);
  return selector;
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
