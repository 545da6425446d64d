/*
 * Makes the scratch folder and traps the game's exits. GameFolder() sets up folder, options and
 * hooks on its first call, and the other functions call it themselves, so any of them may come
 * first. RunUntilFatalExit arms a flag that the exit hook reads; the hook throws out of the body,
 * and the catch turns that into false.
 */
#include "fuzz/support/fuzz_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/data_paths.h"
#include "platform/fs/fs.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"

namespace fuzz {
namespace {

struct FatalExit {
  int code;
};

bool& Armed() {
  static bool armed = false;
  return armed;
}

// Turns an exit into an exception while a body runs, before any exit handler tears down state.
void ThrowOnExit(int code, plat::ExitKind) {
  if (Armed()) throw FatalExit{code};
}

}  // namespace

const std::string& GameFolder() {
  static const std::string folder = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ov-fuzz-" + std::to_string(::getpid()));
    // A process id can come round again, so an old folder of the same name is removed first.
    std::filesystem::remove_all(dir);
    for (const char* sub : {"scripts", "gfx", "sound/music", "movies"}) {
      std::filesystem::create_directories(dir / sub);
    }
    plat::Options& options = plat::CurrentOptions();
    options.renderer = "null";
    options.headless = true;
    options.audio = "none";
    options.dataDir = dir.string();
    options.fixedStepMs = 1;
    plat::ApplyOptions(options);
    SetBaseDataDirectory((dir.string() + "\\").c_str());
    plat::win::SetMessageBoxHook([](const char*, const char*) {});
    plat::SetExitHook(ThrowOnExit);
    return dir.string();
  }();
  return folder;
}

std::string WriteGameFile(const std::string& relativePath, const std::uint8_t* data,
                          std::size_t size) {
  const std::string path = GameFolder() + "/" + relativePath;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // The stream above is a temporary, closed by now; the cache must go because inputs reuse the
  // same paths.
  plat::fs::ClearCache();
  return path;
}

bool RunUntilFatalExit(void (*body)(void*), void* context) {
  GameFolder();
  // Calls must not nest: an inner return would disarm the trap for the rest of the outer body.
  Armed() = true;
  try {
    body(context);
  } catch (const FatalExit&) {
    Armed() = false;
    return false;
  }
  Armed() = false;
  return true;
}

}  // namespace fuzz
