#include "golden.h"

#include "image_match.h"
#include "tests/support/test_paths.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string ReferencePath(const std::string& name) {
  return testpaths::TestData() + "/render_gl/" + name + ".png";
}

std::string OutputPath(const std::string& name) {
  return (std::filesystem::path(testpaths::BuildDir() + "/tests/platform/render_gl") / name)
      .string();
}

}  // namespace

::testing::AssertionResult MatchesGolden(const plat::render::Image& image,
                                         const std::string& name) {
  const char* record = std::getenv("OV_RECORD_GOLDEN");
  if (record && std::string(record) == "1") {
    if (!plat::render::WritePng(ReferencePath(name), image.width, image.height,
                                image.pixels.data())) {
      return ::testing::AssertionFailure() << "cannot record " << ReferencePath(name);
    }
    return ::testing::AssertionSuccess() << "recorded " << ReferencePath(name);
  }
  std::ifstream f(ReferencePath(name), std::ios::binary);
  std::stringstream bytes;
  bytes << f.rdbuf();
  auto ref = plat::render::DecodeImage(bytes.str());
  if (!ref) {
    plat::render::WritePng(OutputPath(name + ".png"), image.width, image.height,
                           image.pixels.data());
    return ::testing::AssertionFailure()
           << "no reference image " << ReferencePath(name)
           << " (record it with OV_RECORD_GOLDEN=1); the image is " << OutputPath(name + ".png");
  }
  if (ref->width != image.width || ref->height != image.height) {
    return ::testing::AssertionFailure()
           << name << ": the image is " << image.width << " x " << image.height
           << ", the reference " << ref->width << " x " << ref->height;
  }
  const ImageDifference d = CompareImages(image, *ref);
  if (d.Within()) return ::testing::AssertionSuccess();
  plat::render::WritePng(OutputPath(name + ".png"), image.width, image.height, image.pixels.data());
  plat::render::WritePng(OutputPath(name + "_diff.png"), image.width, image.height, d.diff.data());
  return ::testing::AssertionFailure()
         << name << " differs from its reference: mean error " << d.meanError << "/255, "
         << d.offShare * 100.0 << " % of pixels off by more than " << kPixelTolerance << "; see "
         << OutputPath(name + ".png") << " and " << OutputPath(name + "_diff.png");
}
