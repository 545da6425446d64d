// Music style files read into the music manager from a small scripts folder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/data_paths.h"
#include "core/engine_hooks.h"
#include "engine/sound/music_manager.h"
#include "engine/sound/music_style_file.h"
#include "platform/fs/fs.h"
#include "platform/win/messagebox.h"
#include "tests/support/test_paths.h"

namespace engine_sound_test {
namespace {

class MusicStyleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    savedBase_ = DataPath().GetText();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/engine_sound"));
    InitCoreForEngine();
    plat::win::SetMessageBoxHook(
        [this](const char* caption, const char*) { boxes_.emplace_back(caption); });
  }
  void TearDown() override {
    plat::win::SetMessageBoxHook({});
    SetBaseDataDirectory(savedBase_.c_str());
    plat::fs::SetCurrentDirectory(savedDirectory_);
  }

  MusicManager manager_{nullptr};
  std::vector<std::string> boxes_;

 private:
  std::string savedDirectory_;
  std::string savedBase_;
};

TEST_F(MusicStyleFileTest, EveryBlockWithATypeAndANameIsAStyleInFileOrder) {
  LoadMusicStyleFile(manager_, "music_styles.ini");
  EXPECT_TRUE(boxes_.empty());
  ASSERT_EQ(manager_.GetStyleCount(), 3);

  const MusicStyle& calm = manager_.GetStyle(0);
  EXPECT_STREQ(calm.name.GetText(), "calm");
  EXPECT_STREQ(calm.context.GetText(), "game");
  EXPECT_STREQ(calm.contextSwitch.GetText(), "");
  EXPECT_FLOAT_EQ(calm.actionRequirement, 0.0f);
  EXPECT_FLOAT_EQ(calm.weight, 1.0f);
  const std::vector<std::pair<std::string, std::string>> songs = {
      {"calm1.ogg", "Quiet Stars"}, {"calm2.ogg", "calm2.ogg (untitled)"}, {"calm3.ogg", "A|B|C"}};
  ASSERT_EQ(calm.playlist.GetTrackCount(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calm.playlist.GetTrack(i).file.GetText(), songs[i].first);
    EXPECT_EQ(calm.playlist.GetTrack(i).title.GetText(), songs[i].second);
  }

  const MusicStyle& fight = manager_.GetStyle(1);
  EXPECT_STREQ(fight.name.GetText(), "fight");
  EXPECT_STREQ(fight.contextSwitch.GetText(), "calm");
  EXPECT_FLOAT_EQ(fight.actionRequirement, 2.5f);
  EXPECT_FLOAT_EQ(fight.desperationRequirement, 0.0f);  // "letters"
  EXPECT_EQ(fight.playlist.GetTrackCount(), 0);

  // The same name again is another style; the number at the start of a value counts.
  const MusicStyle& fightAgain = manager_.GetStyle(2);
  EXPECT_STREQ(fightAgain.name.GetText(), "fight");
  EXPECT_STREQ(fightAgain.context.GetText(), "");
  EXPECT_FLOAT_EQ(fightAgain.actionRequirement, 7.0f);
  EXPECT_FLOAT_EQ(fightAgain.desperationRequirement, 3.0f);
}

TEST_F(MusicStyleFileTest, LoadingAgainAddsTheStylesAgainAndAMissingFileAddsNone) {
  LoadMusicStyleFile(manager_, "music_styles.ini");
  LoadMusicStyleFile(manager_, "music_styles.ini");
  EXPECT_EQ(manager_.GetStyleCount(), 6);
  LoadMusicStyleFile(manager_, "no_such_styles.ini");
  EXPECT_EQ(manager_.GetStyleCount(), 6);
  EXPECT_EQ(boxes_, std::vector<std::string>{"Script read failed"});
}

}  // namespace
}  // namespace engine_sound_test
