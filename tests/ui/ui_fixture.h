// The presentation tests' world: a null-back-end renderer whose resource folder is a scratch
// folder (images the tests draw go there), the interface readers' host with its own font and
// style tables, and tests/data/ui/game as the game folder for definition files.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/config_block.h"
#include "core/data_paths.h"
#include "core/named_hash_table.h"
#include "engine/ports/presentation.h"
#include "platform/fs/fs.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"
#include "tests/support/test_paths.h"
#include "ui/interface/interface_host.h"
#include "ui/styles/ui_style.h"

// A parsed configuration block from lines joined with CR LF.
inline std::unique_ptr<ConfigBlock> Block(std::initializer_list<const char*> lines) {
  // Every line gets its CR LF, the last one too. The caller owns the block and must keep the
  // pointer for as long as it uses it.
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  auto block = std::make_unique<ConfigBlock>(true);
  ParseConfigBlock(block.get(), String(text.c_str()));
  return block;
}

// Answers the interface readers with the renderer and scene it was given, which it does not own,
// and keeps commands and console lines in lists instead of acting on them, so that a test can look
// at them afterwards.
class TestHost : public InterfaceHost {
 public:
  TestHost(IHalcyx3D* renderer, RenderScene* scene) : renderer_(renderer), scene_(scene) {}

  IHalcyx3D* GetRenderer() override { return renderer_; }
  RenderScene* Get2DScene() override { return scene_; }
  // The font table is made on the first request; until then the fonts member is null, so a test
  // reading it directly needs a call to this first.
  NamedHashTable<FontPort>& GetFontTable() override {
    if (!fonts) fonts = std::make_unique<NamedHashTable<FontPort>>(5, true);
    return *fonts;
  }
  NamedHashTable<UIStyle>& GetStyleTable() override { return styles; }
  void ExecuteConsoleCommand(const char* line) override { commands.emplace_back(line); }
  void PrintConsoleLine(const char* text) override { lines.emplace_back(text); }

  std::unique_ptr<NamedHashTable<FontPort>> fonts;
  NamedHashTable<UIStyle> styles{8, true};
  std::vector<std::string> commands;
  std::vector<std::string> lines;

 private:
  IHalcyx3D* renderer_;
  RenderScene* scene_;
};

// Moves process-wide state over to the test's folders: options, current directory, base data
// directory, message box hook and file cache. SetUp saves what TearDown puts back, so two of these
// fixtures must not be live at once in a process.
class UiTest : public ::testing::Test {
 protected:
  // The null renderer has to be chosen before the interface is created, and the scratch folder has
  // to exist before it becomes the resource folder. A derived set-up calls this one before its own
  // work.
  void SetUp() override {
    savedOptions_ = plat::CurrentOptions();
    plat::CurrentOptions().renderer = "null";
    savedDir_ = plat::fs::CurrentDirectory();
    savedBase_ = DataPath().GetText();
    const std::string game = testpaths::TestData() + "/ui/game";
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(game));
    SetBaseDataDirectory((game + "\\").c_str());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id make the folder unique, so test processes running side by
    // side do not delete each other's images.
    scratch_ = std::filesystem::temp_directory_path() /
               (std::string("ov_ui_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(::getpid()));
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_ / "fonts");
    plat::fs::ClearCache();
    // The hook captures this fixture, so it must be removed before the fixture is destroyed;
    // TearDown does that.
    plat::win::SetMessageBoxHook(
        [this](const char* caption, const char* text) { boxes.emplace_back(caption, text); });
    renderer = Create_Halcyx3D_Interface(1);
    renderer->SetResourceDirectory(scratch_.c_str(), 0);
    scene = renderer->CreateScene();
    host = std::make_unique<TestHost>(renderer, scene);
  }
  void TearDown() override {
    // The host goes before the renderer, because its styles point to materials that the renderer
    // made.
    host.reset();
    renderer->Release(1);
    plat::win::SetMessageBoxHook(nullptr);
    SetBaseDataDirectory(savedBase_.c_str());
    plat::fs::SetCurrentDirectory(savedDir_);
    plat::CurrentOptions() = savedOptions_;
    std::filesystem::remove_all(scratch_);
    plat::fs::ClearCache();
  }

  // A path in the scratch folder (the renderer's resource folder).
  std::string Scratch(const std::string& name) const { return (scratch_ / name).string(); }

  // The 2D items of the frame that the drawing calls in between make.
  template <class Draw>
  std::vector<plat::render::Item2D> DrawnItems(Draw&& draw) {
    scene->BeginFrame();
    draw();
    scene->EndFrame();
    const plat::render::Frame* frame = plat::render::LastFrame(renderer);
    // Returns a copy, so the items of one frame can still be read after the next is drawn. No
    // recorded frame gives an empty list, the same as a frame with nothing in it.
    return frame ? frame->items : std::vector<plat::render::Item2D>{};
  }

  IHalcyx3D* renderer = nullptr;
  RenderScene* scene = nullptr;
  std::unique_ptr<TestHost> host;
  // Caption and text of each message box raised during the test, in order.
  std::vector<std::pair<std::string, std::string>> boxes;

 private:
  plat::Options savedOptions_;
  std::string savedDir_;
  std::string savedBase_;
  std::filesystem::path scratch_;
};
