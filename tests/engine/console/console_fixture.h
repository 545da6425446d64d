// An Engine on the null renderer with its console, started in a tiny game folder under the
// test data, and helpers that run console lines and read what they printed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.h"
#include "core/named_hash_table.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "platform/fs/fs.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"
#include "tests/support/test_paths.h"

// A printed console line: its text and colour.
struct PrintedLine {
  std::string text;
  Color color;
};

inline bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline const Color kWhite{1.0f, 1.0f, 1.0f};
inline const Color kRed{1.0f, 0.0f, 0.0f};
inline const Color kGreen{0.0f, 1.0f, 0.0f};
inline const Color kYellow{1.0f, 1.0f, 0.0f};
inline const Color kOrange{1.0f, 0.8f, 0.4f};
inline const Color kEchoGrey{0.7f, 0.7f, 0.7f};
inline const Color kArgumentGrey{0.5f, 0.5f, 0.5f};

class ConsoleFixture : public ::testing::Test {
 protected:
  // The game folder under tests/data/console.
  virtual const char* GameFolder() const { return "game"; }

  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    savedOptions_ = plat::CurrentOptions();
    plat::CurrentOptions().renderer = "null";
    plat::CurrentOptions().headless = true;
    plat::CurrentOptions().audio = "none";
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/console/" + GameFolder()));
    plat::win::SetMessageBoxHook([this](const char* caption, const char* text) {
      boxes.push_back(std::string(caption) + ": " + text);
    });
    engine = std::make_unique<Engine>(1024, 768);
    gEngine = engine.get();
    engine->SetVideoMode(false, "test");
    console = engine->console;
    ASSERT_NE(console, nullptr);
    console->liveRedraw = false;
    console->loading = false;
  }

  void TearDown() override {
    // Widgets and menus made by the tests belong to the tests; they go first, while the Engine
    // they leave still exists.
    for (const auto& screen : engine->screens) screen->windows.clear();
    engine->windows.clear();
    engine->currentMenu = nullptr;
    engine->currentDimension = nullptr;
    ownedObjects.clear();
    delete engine->console;
    engine->console = nullptr;
    engine->ShutdownDevices();
    engine.reset();
    gEngine = nullptr;
    Factories() = EngineFactories{};
    plat::win::SetMessageBoxHook(nullptr);
    plat::CurrentOptions() = savedOptions_;
    plat::fs::SetCurrentDirectory(savedDirectory_);
    SetBaseDataDirectory("");
  }

  // Runs the line and returns the lines it printed.
  std::vector<PrintedLine> Run(const char* line) {
    const std::int32_t first = console->GetLineCount();
    engine->ExecuteConsoleCommand(line);
    return LinesFrom(first);
  }

  std::vector<PrintedLine> LinesFrom(std::int32_t first) const {
    std::vector<PrintedLine> out;
    for (std::int32_t i = first; i < console->GetLineCount(); ++i) {
      out.push_back({console->GetLine(i).text.GetText(), console->GetLine(i).color});
    }
    return out;
  }

  static std::vector<std::string> Texts(const std::vector<PrintedLine>& lines) {
    std::vector<std::string> out;
    for (const PrintedLine& line : lines) out.push_back(line.text);
    return out;
  }

  // Keeps an object made for a test until the test ends.
  template <class T>
  T* Keep(T* object) {
    ownedObjects.emplace_back(object);
    return object;
  }

  std::unique_ptr<Engine> engine;
  Console* console = nullptr;
  std::vector<std::string> boxes;
  std::vector<std::unique_ptr<zObject>> ownedObjects;

 private:
  std::string savedDirectory_;
  plat::Options savedOptions_;
};
