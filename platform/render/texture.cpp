// Textures: pixel stores, render targets, cube targets and animated frames.
#include <algorithm>
#include <cstring>

#include "platform/render/halcyx3d.h"
#include "platform/render/image_codec.h"
#include "platform/render/renderer_state.h"

RenderTexture::RenderTexture(IHalcyx3D* owner, const char* name, int w, int h, int faces)
    : RenderImage(true),
      owner_(owner),
      name_(name ? name : ""),
      width_(w),
      height_(h),
      uid_(plat::render::NextUid()) {
  frames_.resize(1);
  frames_[0].assign(static_cast<std::size_t>(std::max(faces, 1)),
                    std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0u));
}

RenderTexture::~RenderTexture() {
  if (owner_) {
    plat::render::Backend* b = owner_->State().backend.get();
    if (b) b->OnTextureDestroyed(*this);
  }
}

void RenderTexture::DecodeFile() {
  std::optional<plat::render::Image> img = plat::render::DecodeTextureFile(file_, name_);
  std::string().swap(file_);
  std::vector<std::uint32_t>& pixels = frames_[0][0];
  if (img && img->width == width_ && img->height == height_) {
    pixels = std::move(img->pixels);
  } else {
    pixels.assign(static_cast<std::size_t>(width_) * height_, 0u);
  }
}

const std::uint32_t* RenderTexture::Data(int face, int frame) const {
  if (!file_.empty()) const_cast<RenderTexture*>(this)->DecodeFile();
  if (frame < 0 || frame >= static_cast<int>(frames_.size())) frame = 0;
  const auto& faces = frames_[frame];
  if (face < 0 || face >= static_cast<int>(faces.size())) face = 0;
  return faces[face].data();
}

std::uint32_t* RenderTexture::MutableData(int face, int frame) {
  return const_cast<std::uint32_t*>(Data(face, frame));
}

void RenderTexture::GetPixels(std::uint32_t* out) {
  if (!out) return;
  if (onDevice_ && owner_ && owner_->State().backend) {
    owner_->State().backend->ReadBack(*this);
    onDevice_ = false;
  }
  std::memcpy(out, Data(), static_cast<std::size_t>(width_) * height_ * sizeof(std::uint32_t));
}

void RenderTexture::SetPixels(const std::uint32_t* in) {
  if (!in) return;
  std::memcpy(MutableData(), in,
              static_cast<std::size_t>(width_) * height_ * sizeof(std::uint32_t));
  onDevice_ = false;
  MarkChanged();
}

Color RenderTexture::GetColor() const {
  if (tintSet_) return tint_;
  const std::uint32_t* p = Data();
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  if (n == 0) return Color(1.0f, 1.0f, 1.0f);
  double r = 0, g = 0, b = 0;
  for (std::size_t i = 0; i < n; ++i) {
    r += (p[i] >> 16) & 0xFF;
    g += (p[i] >> 8) & 0xFF;
    b += p[i] & 0xFF;
  }
  const double k = 1.0 / (255.0 * static_cast<double>(n));
  return Color(static_cast<float>(r * k), static_cast<float>(g * k), static_cast<float>(b * k));
}

int RenderTexture::FrameAt(std::uint32_t nowMs) const {
  const int n = static_cast<int>(frames_.size());
  if (n <= 1 || frameTime_ <= 0) return 0;
  return static_cast<int>((nowMs / static_cast<std::uint32_t>(frameTime_)) %
                          static_cast<std::uint32_t>(n));
}

namespace plat::render {

std::shared_ptr<RenderTexture> Access::NewTexture(IHalcyx3D* owner, const std::string& name, int w,
                                                  int h, int faces, int frames) {
  if (!plat::render::ImageSizeOk(w, h)) return nullptr;
  std::shared_ptr<RenderTexture> t(new RenderTexture(owner, name.c_str(), w, h, faces));
  for (int i = 1; i < frames; ++i) t->frames_.push_back(t->frames_[0]);
  return t;
}

std::shared_ptr<RenderTexture> Access::NewTexture(IHalcyx3D* owner, const std::string& name, int w,
                                                  int h,
                                                  std::vector<std::vector<std::uint32_t>> frames) {
  if (!plat::render::ImageSizeOk(w, h) || frames.empty()) return nullptr;
  // Made with no pixels, then given the decoded ones.
  std::shared_ptr<RenderTexture> t(new RenderTexture(owner, name.c_str(), 0, 0, 1));
  t->width_ = w;
  t->height_ = h;
  t->frames_.clear();
  // One face per frame, moved in (a braced list would copy the pixels).
  for (std::vector<std::uint32_t>& pixels : frames) {
    t->frames_.emplace_back();
    t->frames_.back().push_back(std::move(pixels));
  }
  return t;
}

std::shared_ptr<RenderTexture> Access::NewTextureOfFile(IHalcyx3D* owner, const std::string& name,
                                                        int w, int h, std::string file) {
  if (file.empty()) return nullptr;
  std::shared_ptr<RenderTexture> t = NewTexture(owner, name, w, h, {{}});
  if (t) t->file_ = std::move(file);
  return t;
}

}  // namespace plat::render

RenderTexture* IHalcyx3D::FindTexture(const char* name) const {
  if (!name) return nullptr;
  const auto& index = state_->texturesByName;
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

RenderTexture* IHalcyx3D::CreateTexture(int w, int h, int /*flags*/) {
  auto t = plat::render::Access::NewTexture(this, "", w, h, 1, 1);
  if (!t) return nullptr;
  state_->AddTexture(t);
  return t.get();
}

RenderTexture* IHalcyx3D::CreateRenderTarget(int w, int h, int /*flags*/) {
  auto t = plat::render::Access::NewTexture(this, "", w, h, 1, 1);
  if (!t) return nullptr;
  plat::render::Access::SetRenderTarget(*t, false);
  state_->AddTexture(t);
  return t.get();
}

RenderTexture* IHalcyx3D::CreateCubeRenderTarget(int w, int h) {
  auto t = plat::render::Access::NewTexture(this, "", w, h, 6, 1);
  if (!t) return nullptr;
  plat::render::Access::SetRenderTarget(*t, true);
  state_->AddTexture(t);
  return t.get();
}

void IHalcyx3D::ReleaseTexture(RenderTexture* texture) {
  auto& list = state_->textures;
  auto it = std::find_if(list.begin(), list.end(),
                         [texture](const auto& t) { return t.get() == texture; });
  if (it == list.end()) return;
  // Loading returns a texture already loaded by that name, so a name has one texture at most.
  auto& index = state_->texturesByName;
  if (auto named = index.find(texture->GetName());
      named != index.end() && named->second == texture) {
    index.erase(named);
  }
  list.erase(it);
}
