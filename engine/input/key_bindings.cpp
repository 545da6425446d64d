// The key-binding file (":KEYCODES", ":ACTIONS", ":ITEMACTIONS") and binding keys to actions by
// name.
#include "engine/input/key_bindings.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "core/config_file.h"
#include "core/text_lines.h"
#include "core/text_number.h"
#include "engine/core/engine.h"

namespace {

enum class Section { KeyCodes, Actions, ItemActions };

constexpr std::int32_t kWholeFile = -1;

const char* HeaderOf(Section section) {
  switch (section) {
    case Section::KeyCodes:
      return ":KEYCODES";
    case Section::Actions:
      return ":ACTIONS";
    case Section::ItemActions:
      return ":ITEMACTIONS";
  }
  return "";
}

String Text(std::string_view piece) {
  return String::FromBytes(piece.data(), static_cast<std::int32_t>(piece.size()));
}

std::int32_t Code(std::string_view piece) { return TextToInt(Text(piece).GetText()); }

void ReadKeyLine(Engine& engine, std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return;
  const std::int32_t code = Code(line.substr(blank + 1));
  if (code > 0 && code < Engine::kKeyCount) engine.keyNames[code] = Text(line.substr(0, blank));
}

// "name code title": the title, the rest of the line, is optional.
void ReadActionLine(Engine& engine, std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return;
  const std::string_view rest = line.substr(blank + 1);
  const std::size_t titleBlank = rest.find(' ');
  const std::int32_t code = Code(rest.substr(0, titleBlank));
  if (code <= 0) return;
  const std::string_view title =
      titleBlank == std::string_view::npos ? std::string_view() : rest.substr(titleBlank + 1);
  engine.actions.push_back(new ActionEntry{code, Text(line.substr(0, blank)), Text(title)});
}

// "word code label|second": the first word is not used; a label that begins with the bar keeps
// it and has no second text.
void ReadItemActionLine(Engine& engine, std::string_view line) {
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return;
  std::string_view rest = line.substr(first + 1);
  const std::size_t second = rest.find(' ');
  const std::string_view code = rest.substr(0, second);
  const std::string_view text =
      second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
  const std::int32_t value = Code(code);
  if (value <= 0) return;
  const std::size_t bar = text.find('|');
  auto* entry = new ItemActionEntry{value, Text(text), String("")};
  if (bar != std::string_view::npos && bar > 0) {
    entry->label = Text(text.substr(0, bar));
    entry->secondText = Text(text.substr(bar + 1));
  }
  engine.itemActions.push_back(entry);
}

// One pass over all lines for one section: its lines are read wherever its header stands.
void ReadSection(Engine& engine, const std::vector<String>& lines, Section section) {
  bool inSection = false;
  for (const String& text : lines) {
    const std::string_view line = text.View();
    if (line.starts_with(':')) {
      inSection = line == HeaderOf(section);
      continue;
    }
    if (!inSection) continue;
    switch (section) {
      case Section::KeyCodes:
        ReadKeyLine(engine, line);
        break;
      case Section::Actions:
        ReadActionLine(engine, line);
        break;
      case Section::ItemActions:
        ReadItemActionLine(engine, line);
        break;
    }
  }
}

bool SameText(const String& text, const char* wanted) {
  return std::strcmp(text.GetText(), wanted ? wanted : "") == 0;
}

}  // namespace

void Engine::LoadKeyBindings(const char* fileName) {
  const String text = ReadTextFile(fileName ? fileName : "", kWholeFile);
  const std::vector<String> lines = SplitTextLines(text);
  for (Section section : {Section::KeyCodes, Section::Actions, Section::ItemActions}) {
    ReadSection(*this, lines, section);
  }
}

std::int32_t Engine::BindKey(const char* keyName, const char* actionName, std::int32_t mode,
                             std::int32_t value1, std::int32_t value2) {
  // The last match wins in both tables, so a file read again overrides the older entries.
  std::int32_t actionCode = 0;
  for (const ActionEntry* action : actions) {
    if (action && SameText(action->name, actionName)) actionCode = action->code;
  }
  std::int32_t keyCode = 0;
  for (std::int32_t code = 0; code < kKeyCount; ++code) {
    if (SameText(keyNames[code], keyName)) keyCode = code;
  }
  if (keyCode < 1) return -1;
  if (actionCode < 1) return -2;
  SetBinding(keyCode, actionCode, mode, value1, value2);
  return 1;
}

void Engine::SetBinding(std::int32_t keyCode, std::int32_t actionCode, std::int32_t mode,
                        std::int32_t value1, std::int32_t value2) {
  KeyBinding* binding = nullptr;
  for (KeyBinding* existing : bindings) {
    if (existing && existing->keyCode == keyCode) binding = existing;
  }
  if (!binding) {
    binding = new KeyBinding();
    bindings.push_back(binding);
  }
  *binding = KeyBinding{keyCode, actionCode, mode, value1, value2};
}
