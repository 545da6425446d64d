// A scene's video: played by the clock, decoded into a streaming picture where the back end
// draws one, shown by Render in place of the scene's world.
#include <algorithm>
#include <cmath>

#include "platform/render/frame.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"
#include "platform/video/player.h"
#include "platform/win/clock.h"

namespace {

// Plays a video in step with the clock and turns it into a pass that Render shows instead of the
// world. PlayVideo opens the player, and each IsVideoPlaying call advances it, copies a new
// picture into a texture of the fitted size, and drops both when it ends. The player's presence is
// what marks a video as playing.
struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture scaled into the layout with its aspect kept, centred (black bars beside it).
Place Fit(int pictureW, int pictureH, int layoutW, int layoutH) {
  if (pictureW <= 0 || pictureH <= 0 || layoutW <= 0 || layoutH <= 0) return {};
  // The smaller ratio wins: 1920 x 1080 in 800 x 600 gives about 0.417, so 800 x 450 placed at 0,
  // 75.
  const double s =
      std::min(static_cast<double>(layoutW) / pictureW, static_cast<double>(layoutH) / pictureH);
  Place p;
  p.w = std::clamp(static_cast<int>(std::lround(pictureW * s)), 1, layoutW);
  p.h = std::clamp(static_cast<int>(std::lround(pictureH * s)), 1, layoutH);
  p.x = (layoutW - p.w) / 2;
  p.y = (layoutH - p.h) / 2;
  return p;
}

}  // namespace

bool RenderScene::PlayVideo(const char* path) {
  // Comes before the path check, so a null or empty path also ends the current video.
  StopVideo();
  if (!path || !*path) return false;
  plat::render::RendererState& s = owner_->State();
  const bool decode = s.backend && s.backend->DecodesVideo();
  auto player = std::make_unique<plat::video::Player>();
  if (!player->Open(path, decode ? plat::video::Player::Mode::Decode
                                 : plat::video::Player::Mode::ClockOnly)) {
    return false;
  }
  video_ = std::move(player);
  AdvanceVideo();
  // The first advance may already have ended the video and cleared the player, so success is
  // tested again.
  return video_ != nullptr;
}

bool RenderScene::IsVideoPlaying() {
  AdvanceVideo();
  return video_ != nullptr;
}

void RenderScene::StopVideo() {
  if (video_) video_->Stop();
  video_.reset();
  videoFrame_.reset();
}

void RenderScene::AdvanceVideo() {
  if (!video_) return;
  const bool fresh = video_->Advance(plat::GetClock().NowMs());
  if (!video_->IsPlaying()) {
    StopVideo();
    return;
  }
  if (!fresh || !owner_->State().backend || !owner_->State().backend->DecodesVideo()) return;
  const plat::render::RendererState& s = owner_->State();
  const Place p = Fit(video_->GetWidth(), video_->GetHeight(), s.width, s.height);
  if (p.w <= 0) return;
  // The texture is reused until the fitted size changes, for instance with the layout.
  if (!videoFrame_ || videoFrame_->GetWidth() != p.w || videoFrame_->GetHeight() != p.h) {
    videoFrame_ = plat::render::Access::NewTexture(owner_, "", p.w, p.h, 1, 1);
    if (!videoFrame_) return;
    plat::render::Access::SetMipLevels(*videoFrame_, 1);
  }
  if (video_->CopyFrame(videoFrame_->MutableData(), p.w, p.h)) videoFrame_->MarkChanged();
}

plat::render::Pass3D RenderScene::VideoPass() {
  const plat::render::RendererState& s = owner_->State();
  plat::render::Pass3D pass;
  pass.scene = this;
  pass.background = Color(0.0f, 0.0f, 0.0f);
  pass.video = true;
  // Null when nothing has been decoded, as in clock-only mode; the pass then still carries the
  // black background and the place.
  pass.videoFrame = videoFrame_;
  const Place p =
      video_ ? Fit(video_->GetWidth(), video_->GetHeight(), s.width, s.height) : Place{};
  pass.videoX = static_cast<float>(p.x);
  pass.videoY = static_cast<float>(p.y);
  pass.videoW = static_cast<float>(p.w);
  pass.videoH = static_cast<float>(p.h);
  return pass;
}
