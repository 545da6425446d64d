#include "platform/win/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/fs/fs.h"
#include "platform/random/random.h"
#include "platform/win/clock.h"
#include "platform/win/exit.h"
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

// A whole decimal number of int range, else false.
bool ToInt(const std::string& text, int& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || errno != 0 || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max()) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// Setters of an option's field: the value as given, or read as a whole number.
template <std::string Options::*field>
bool SetText(Options& o, const std::string& v) {
  o.*field = v;
  return true;
}
template <int Options::*field>
bool SetNumber(Options& o, const std::string& v) {
  return ToInt(v, o.*field);
}

// One option: its name, the name of its value (none for a switch), what it does, and how it
// sets the options (false for a malformed value).
struct OptionSpec {
  const char* name;
  const char* value;
  const char* effect;
  bool (*set)(Options& o, const std::string& value);
};

const OptionSpec kOptions[] = {
    {"--headless", nullptr, "no window, no sound, no dialogs (null renderer)",
     [](Options& o, const std::string&) {
       o.headless = true;
       return true;
     }},
    {"--renderer", "gl|null", "the drawing back end", SetText<&Options::renderer>},
    {"--nosound", nullptr, "no audio device",
     [](Options& o, const std::string&) { return SetText<&Options::audio>(o, "none"); }},
    {"--data", "DIR", "the game folder", SetText<&Options::dataDir>},
    {"--screenshot", "FILE", "write the frame of --screenshot-frame as PNG",
     SetText<&Options::screenshot>},
    {"--screenshot-frame", "N", "the presented frame --screenshot writes (10)",
     SetNumber<&Options::screenshotFrame>},
    {"--exit-after-frames", "N",
     "end normally after N presented frames (each console line shown while loading is one)",
     SetNumber<&Options::exitAfterFrames>},
    {"--frames", "N",
     "end normally after N passes of the main loop, once the start-up lines have run",
     SetNumber<&Options::passLimit>},
    {"--input-script", "FILE", "play scripted input", SetText<&Options::inputScript>},
    {"--seed", "N", "seed the game's random generator",
     [](Options& o, const std::string& v) {
       int seed = 0;
       if (!ToInt(v, seed)) return false;
       o.seedGiven = true;
       o.seed = static_cast<unsigned int>(seed);
       return true;
     }},
    {"--fixed-step", "MS", "advance the clock by fixed steps (reproducible runs)",
     SetNumber<&Options::fixedStepMs>},
    {"--no-intro", nullptr, "drop the movies autoexec.cfg queues (the intro)",
     [](Options& o, const std::string&) {
       o.noIntro = true;
       return true;
     }},
    {"--exec", "LINE",
     "run a console line after autoexec.cfg, as its last line (repeatable, in order)",
     [](Options& o, const std::string& v) {
       o.execLines.push_back(v);
       return true;
     }},
    {"--help", nullptr, "print this table and end", nullptr},
};

const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& spec : kOptions) {
    if (name == spec.name) return &spec;
  }
  return nullptr;
}

}  // namespace

CommandLine ParseOptions(int argc, char** argv, Options& out) {
  if (const char* v = Env("OV_RENDERER")) out.renderer = v;
  if (const char* v = Env("OV_HEADLESS")) out.headless = std::strcmp(v, "1") == 0;
  if (const char* v = Env("OV_AUDIO")) out.audio = v;
  if (const char* v = Env("OV_DATA")) out.dataDir = v;

  // An error ends the reading: the rest of the line is not looked at.
  const auto fail = [](std::string error) { return CommandLine{false, std::move(error)}; };
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const OptionSpec* spec = FindOption(arg);
    if (!spec) {
      return fail(arg.rfind('-', 0) == 0 ? "unknown option '" + arg + "'"
                                         : "unexpected argument '" + arg + "'");
    }
    if (!spec->set) {
      line.help = true;
      continue;
    }
    std::string value;
    if (spec->value) {
      if (i + 1 >= argc) return fail("option '" + arg + "' needs a value: " + spec->value);
      value = argv[++i];
    }
    if (!spec->set(out, value)) {
      return fail("option '" + arg + "': '" + value + "' is not a whole number");
    }
  }
  if (out.headless) {
    out.renderer = "null";
    out.audio = "none";
  }
  return line;
}

std::string UsageLine(const char* program) {
  return std::string("usage: ") + program + " [options]   (" + program + " --help lists them)\n";
}

std::string OptionsHelp() {
  std::string text = "options:\n";
  for (const OptionSpec& spec : kOptions) {
    std::string name = std::string(spec.name) + (spec.value ? std::string(" ") + spec.value : "");
    name.resize(std::max<std::size_t>(name.size() + 2, 26), ' ');
    text += "  " + name + spec.effect + "\n";
  }
  return text;
}

std::optional<int> ReadCommandLine(int argc, char** argv, Options& out) {
  const std::string program =
      argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "orvalon";
  const CommandLine line = ParseOptions(argc, argv, out);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), line.error.c_str(),
                 UsageLine(program.c_str()).c_str());
    return kExitBadCommandLine;
  }
  if (line.help) {
    std::fputs((UsageLine(program.c_str()) + OptionsHelp()).c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

bool ApplyOptions(const Options& options) {
  if (!options.dataDir.empty() && !fs::SetCurrentDirectory(options.dataDir)) {
    std::fprintf(stderr, "data folder not found: %s\n", options.dataDir.c_str());
    return false;
  }
  CurrentOptions() = options;
  if (options.seedGiven) Srand(options.seed);
  win::SetHeadless(options.headless);
  if (options.fixedStepMs > 0) {
    static FixedStepClock clock(static_cast<std::uint32_t>(options.fixedStepMs));
    SetClock(&clock);
  }
  return true;
}

}  // namespace plat
