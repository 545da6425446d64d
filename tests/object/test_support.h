// Shared helpers of the object and script tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/data_paths.h"
#include "platform/fs/fs.h"
#include "platform/win/messagebox.h"
#include "tests/support/test_paths.h"

// Records every message box (caption, text) while it lives; removes the hook at the end.
class BoxRecorder {
 public:
  BoxRecorder() {
    plat::win::SetMessageBoxHook(
        [this](const char* caption, const char* text) { boxes.emplace_back(caption, text); });
  }
  ~BoxRecorder() { plat::win::SetMessageBoxHook(nullptr); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  // The boxes' texts, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.second);
    return texts;
  }

  std::vector<std::pair<std::string, std::string>> boxes;
};

// A regular expression that matches the text literally.
inline std::string Literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// Makes tests/data/script the game folder (the files layer's current directory and the base
// data directory) while it lives, so "scripts\\..." names read tests/data/script/scripts.
class ScriptDataFolder {
 public:
  ScriptDataFolder() : saved_(plat::fs::CurrentDirectory()) {
    const std::string folder = testpaths::TestData() + "/script";
    plat::fs::SetCurrentDirectory(folder);
    SetBaseDataDirectory((folder + "\\").c_str());
  }
  ~ScriptDataFolder() {
    plat::fs::SetCurrentDirectory(saved_);
    SetBaseDataDirectory("");
  }
  ScriptDataFolder(const ScriptDataFolder&) = delete;
  ScriptDataFolder& operator=(const ScriptDataFolder&) = delete;

 private:
  std::string saved_;
};
