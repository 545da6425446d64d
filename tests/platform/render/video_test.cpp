// Videos in the back end that draws nothing: they play by the clock for the file's duration.
#include <algorithm>

#include "platform/win/clock.h"
#include "render_fixture.h"
#include "tests/platform/video/movie_fixture.h"

namespace {

class NullVideoTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    plat::SetClock(&clock_);
  }
  void TearDown() override {
    plat::SetClock(nullptr);
    RenderTest::TearDown();
  }

  plat::ManualClock clock_{1000};
};

TEST_F(NullVideoTest, PlaysForTheFileDurationInPlaceOfTheScene) {
  // Found the way every data path is: backslashes, any letter case.
  video_test::WriteColourMovie(Scratch("Colours.AVI"));
  std::string path = Scratch("colours.avi");
  std::replace(path.begin(), path.end(), '/', '\\');
  RenderScene* scene = r_->CreateScene();
  scene->AddItem(LoadBox());
  ASSERT_TRUE(scene->PlayVideo(path.c_str()));

  scene->BeginFrame();
  scene->Render();
  scene->EndFrame();
  const plat::render::Frame* frame = plat::render::LastFrame(r_);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->passes.size(), 1u);
  EXPECT_TRUE(frame->passes[0].video);
  EXPECT_TRUE(frame->passes[0].nodes.empty());
  EXPECT_EQ(frame->passes[0].videoFrame, nullptr);

  clock_.Advance(990);
  EXPECT_TRUE(scene->IsVideoPlaying());
  clock_.Advance(100);
  EXPECT_FALSE(scene->IsVideoPlaying());
  scene->Render();
  scene->EndFrame();
  EXPECT_FALSE(plat::render::LastFrame(r_)->passes[0].video);
}

TEST_F(NullVideoTest, AnUnplayableFileIsNotPlayingAtOnce) {
  RenderScene* scene = r_->CreateScene();
  EXPECT_FALSE(scene->PlayVideo(Scratch("missing.avi").c_str()));
  EXPECT_FALSE(scene->IsVideoPlaying());
  EXPECT_FALSE(scene->PlayVideo(nullptr));
  EXPECT_FALSE(scene->IsVideoPlaying());
}

TEST_F(NullVideoTest, StopVideoEndsIt) {
  RenderScene* scene = r_->CreateScene();
  ASSERT_TRUE(scene->PlayVideo(video_test::WriteColourMovie(Scratch("c.avi")).c_str()));
  EXPECT_TRUE(scene->IsVideoPlaying());
  scene->StopVideo();
  EXPECT_FALSE(scene->IsVideoPlaying());
  scene->StopVideo();
}

}  // namespace
