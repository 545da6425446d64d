// Loading textures from image files and ".anim" frame lists.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/fs/fs.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/image_codec.h"
#include "platform/render/renderer_state.h"

namespace {

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char a = s[s.size() - n + i], b = suffix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

std::optional<std::string> ReadImageFile(const std::string& path, const std::string& shownName) {
  std::optional<std::string> bytes = plat::fs::ReadFile(path);
  if (!bytes) std::fprintf(stderr, "texture: %s: cannot read the file\n", shownName.c_str());
  return bytes;
}

std::optional<plat::render::Image> LoadImageFile(const std::string& path,
                                                 const std::string& shownName) {
  const std::optional<std::string> bytes = ReadImageFile(path, shownName);
  if (!bytes) return std::nullopt;
  return plat::render::DecodeTextureFile(*bytes, shownName);
}

// The frames of a ".anim" file: one image file per line, found next to the list first, then by
// the resource rules. All frames must have the first frame's size.
bool LoadAnimFrames(const plat::render::RendererState& s, const std::string& listPath,
                    const std::string& name, std::vector<plat::render::Image>& frames) {
  const std::optional<std::string> text = plat::fs::ReadFile(listPath);
  if (!text) {
    std::fprintf(stderr, "texture: %s: cannot read the file\n", name.c_str());
    return false;
  }
  const std::string folder = listPath.substr(0, listPath.find_last_of('/'));
  std::istringstream in(*text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos) continue;
    const std::size_t e = line.find_last_not_of(" \t\r");
    const std::string file = line.substr(b, e - b + 1);
    const std::optional<std::string> besideList = plat::fs::ResolveFile(folder + "/" + file);
    const std::string path = besideList ? *besideList : s.FindResource(file);
    if (path.empty()) {
      std::fprintf(stderr, "texture: %s:%d: frame '%s' not found\n", name.c_str(), lineNo,
                   file.c_str());
      return false;
    }
    std::optional<plat::render::Image> img = LoadImageFile(path, file);
    if (!img) return false;
    if (!frames.empty() && (img->width != frames[0].width || img->height != frames[0].height)) {
      std::fprintf(stderr, "texture: %s:%d: frame '%s' is %dx%d, the first frame %dx%d\n",
                   name.c_str(), lineNo, file.c_str(), img->width, img->height, frames[0].width,
                   frames[0].height);
      return false;
    }
    frames.push_back(std::move(*img));
  }
  if (frames.empty()) {
    std::fprintf(stderr, "texture: %s: no frames\n", name.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::optional<plat::render::Image> plat::render::DecodeTextureFile(const std::string& bytes,
                                                                   const std::string& shownName) {
  std::string why;
  std::optional<Image> img = DecodeImage(bytes, &why);
  if (!img) {
    std::fprintf(stderr, "texture: %s: not a readable image (%s)\n", shownName.c_str(),
                 why.c_str());
  }
  return img;
}

RenderTexture* IHalcyx3D::LoadTexture(const char* file, int /*noCompress*/, int /*reserved*/,
                                      int mipLevels) {
  if (!file || !*file) return nullptr;
  if (RenderTexture* existing = FindTexture(file)) return existing;
  plat::render::RendererState& s = *state_;
  const std::string name = file;
  const std::string path = s.FindResource(name, true);
  if (path.empty()) {
    std::fprintf(stderr, "texture: %s: file not found\n", file);
    return nullptr;
  }
  std::shared_ptr<RenderTexture> t;
  if (EndsWithNoCase(path, ".anim")) {
    std::vector<plat::render::Image> frames;
    if (!LoadAnimFrames(s, path, name, frames)) return nullptr;
    std::vector<std::vector<std::uint32_t>> pixels;
    for (plat::render::Image& frame : frames) pixels.push_back(std::move(frame.pixels));
    t = plat::render::Access::NewTexture(this, name, frames[0].width, frames[0].height,
                                         std::move(pixels));
  } else {
    std::optional<std::string> bytes = ReadImageFile(path, name);
    if (!bytes) return nullptr;
    // Pictures whose header tells their size are decoded when first drawn or read: start-up
    // loads many the first screens never show.
    if (const std::optional<std::pair<int, int>> size = plat::render::PeekImageSize(*bytes)) {
      t = plat::render::Access::NewTextureOfFile(this, name, size->first, size->second,
                                                 std::move(*bytes));
    } else {
      std::optional<plat::render::Image> img = plat::render::DecodeTextureFile(*bytes, name);
      if (!img) return nullptr;
      std::vector<std::vector<std::uint32_t>> pixels;
      pixels.push_back(std::move(img->pixels));
      t = plat::render::Access::NewTexture(this, name, img->width, img->height, std::move(pixels));
    }
  }
  if (!t) {
    std::fprintf(stderr, "texture: %s: image too large\n", file);
    return nullptr;
  }
  plat::render::Access::SetMipLevels(*t, mipLevels < 0 ? 0 : mipLevels);
  s.AddTexture(t);
  return t.get();
}
