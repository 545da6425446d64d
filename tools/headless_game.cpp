#include "tools/headless_game.h"

#include <filesystem>
#include <fstream>

#include "app/game_factories.h"
#include "core/data_paths.h"
#include "engine/core/engine.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "engine/ports/factories.h"
#include "platform/fs/fs.h"

namespace docs {

HeadlessGame::HeadlessGame(const std::string& scratchFolder, const std::string& autoexecText)
    : savedOptions_(plat::CurrentOptions()), savedDirectory_(plat::fs::CurrentDirectory()) {
  const std::filesystem::path scripts = std::filesystem::path(scratchFolder) / "scripts";
  std::filesystem::remove_all(scratchFolder);
  std::filesystem::create_directories(scripts);
  std::ofstream(scripts / "autoexec.cfg", std::ios::binary) << autoexecText;

  plat::Options options;
  options.renderer = "null";
  options.headless = true;
  options.audio = "none";
  options.dataDir = scratchFolder;
  plat::CurrentOptions() = options;
  plat::ApplyOptions(options);
  RegisterGameFactories();
  InitGame();
}

HeadlessGame::~HeadlessGame() {
  ShutdownGame();
  Factories() = EngineFactories();
  plat::CurrentOptions() = savedOptions_;
  plat::fs::SetCurrentDirectory(savedDirectory_);
  SetBaseDataDirectory("");
}

Engine& HeadlessGame::GetEngine() const { return *gEngine; }

}  // namespace docs
