// A fixture over the tiny data folder tests/data/core: the files layer's current directory and
// the base data directory point at it, and message boxes are recorded. Both are restored after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/data_paths.h"
#include "core/engine_hooks.h"
#include "platform/fs/fs.h"
#include "platform/win/messagebox.h"
#include "tests/support/test_paths.h"

class CoreDataTest : public ::testing::Test {
 protected:
  using Box = std::pair<std::string, std::string>;  // (caption, text)

  static std::string DataFolder() { return testpaths::TestData() + "/core"; }

  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    savedBase_ = DataPath().GetText();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(DataFolder()));
    InitCoreForEngine();
    plat::win::SetMessageBoxHook(
        [this](const char* caption, const char* text) { boxes_.emplace_back(caption, text); });
  }

  void TearDown() override {
    plat::win::SetMessageBoxHook({});
    SetBaseDataDirectory(savedBase_.c_str());
    plat::fs::SetCurrentDirectory(savedDirectory_);
  }

  // The data folder as the files layer writes it ("/" separators, no trailing one).
  std::string Here() const { return plat::fs::CurrentDirectory(); }

  std::vector<Box> boxes_;

 private:
  std::string savedDirectory_;
  std::string savedBase_;
};
