// A null-back-end renderer with the files layer in the render test data folder; a scratch folder
// (the resource folder) for files the tests make.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fs/fs.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "platform/win/options.h"
#include "tests/support/test_paths.h"

// SetUp saves the process-wide options and current directory before it changes them, and TearDown
// puts them back once the renderer is released. Models are read from the test data folder,
// textures from the scratch folder.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = plat::CurrentOptions();
    plat::CurrentOptions().renderer = "null";
    savedDir_ = plat::fs::CurrentDirectory();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/render"));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test and process id keep parallel runs apart. Parameterised names contain slashes, so
    // this can be several folders deep and needs create_directories.
    scratch_ = std::filesystem::temp_directory_path() /
               (std::string("ov_render_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(::getpid()));
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
    // The cache is cleared on both sides of a test, so no lookup outlives the folders it was made
    // in.
    plat::fs::ClearCache();
    r_ = Create_Halcyx3D_Interface(1);
    r_->SetResourceDirectory(scratch_.c_str(), 0);
  }
  void TearDown() override {
    r_->Release(1);
    plat::fs::SetCurrentDirectory(savedDir_);
    plat::CurrentOptions() = savedOptions_;
    std::filesystem::remove_all(scratch_);
    plat::fs::ClearCache();
  }

  RenderModel* LoadBox() {
    RenderModel* m = r_->CreateModel();
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(m->Load("box.h3d"));
    return m;
  }
  std::string Scratch(const std::string& name) const { return (scratch_ / name).string(); }

  IHalcyx3D* r_ = nullptr;
  std::filesystem::path scratch_;

 private:
  plat::Options savedOptions_;
  std::string savedDir_;
};
