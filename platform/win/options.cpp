#include "platform/win/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fs/fs.h"
#include "platform/random/random.h"
#include "platform/win/clock.h"
#include "platform/win/messagebox.h"

namespace plat {

Options& CurrentOptions() {
  static Options options;
  return options;
}

namespace {
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

int ToInt(const std::string& text, int fallback) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  return end && end != text.c_str() && *end == 0 ? static_cast<int>(v) : fallback;
}
}  // namespace

std::vector<std::string> ParseOptions(int argc, char** argv, Options& out) {
  if (const char* v = Env("OV_RENDERER")) out.renderer = v;
  if (const char* v = Env("OV_HEADLESS")) out.headless = std::strcmp(v, "1") == 0;
  if (const char* v = Env("OV_AUDIO")) out.audio = v;
  if (const char* v = Env("OV_DATA")) out.dataDir = v;

  std::vector<std::string> rest;
  if (argc > 0) rest.emplace_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    auto value = [&]() { return std::string(argv[++i]); };
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--nosound") {
      out.audio = "none";
    } else if (arg == "--renderer" && hasValue) {
      out.renderer = value();
    } else if (arg == "--data" && hasValue) {
      out.dataDir = value();
    } else if (arg == "--screenshot" && hasValue) {
      out.screenshot = value();
    } else if (arg == "--screenshot-frame" && hasValue) {
      out.screenshotFrame = ToInt(value(), out.screenshotFrame);
    } else if (arg == "--exit-after-frames" && hasValue) {
      out.exitAfterFrames = ToInt(value(), 0);
    } else if (arg == "--input-script" && hasValue) {
      out.inputScript = value();
    } else if (arg == "--seed" && hasValue) {
      out.seedGiven = true;
      out.seed = static_cast<unsigned int>(ToInt(value(), 1));
    } else if (arg == "--fixed-step" && hasValue) {
      out.fixedStepMs = ToInt(value(), 0);
    } else if (arg == "--exec" && hasValue) {
      out.execLines.push_back(value());
    } else {
      rest.push_back(arg);
    }
  }
  if (out.headless) {
    out.renderer = "null";
    out.audio = "none";
  }
  return rest;
}

void ApplyOptions(const Options& options) {
  CurrentOptions() = options;
  if (!options.dataDir.empty() && !fs::SetCurrentDirectory(options.dataDir)) {
    std::fprintf(stderr, "data folder not found: %s\n", options.dataDir.c_str());
  }
  if (options.seedGiven) Srand(options.seed);
  win::SetHeadless(options.headless);
  if (options.fixedStepMs > 0) {
    static FixedStepClock clock(static_cast<std::uint32_t>(options.fixedStepMs));
    SetClock(&clock);
  }
}

}  // namespace plat
