// Commands that change the video mode, replace the sound system, start background music and
// queue movies.
#include <cstring>
#include <string>

#include "core/data_paths.h"
#include "core/string.h"
#include "core/text_number.h"
#include "engine/console/console.h"
#include "engine/console/console_arguments.h"
#include "engine/console/console_commands.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/ports/presentation.h"
#include "engine/sound/music_manager.h"
#include "engine/sound/sound_driver.h"
#include "engine/sound/sound_driver_directshow.h"
#include "engine/sound/sound_driver_fmod.h"
#include "platform/render/halcyx3d.h"
#include "platform/sound/sound.h"

namespace console_commands {

void VidMode(Engine& engine, const ConsoleArguments& args, const char*) {
  if (args.Has(1)) engine.layoutWidth = TextToInt(args.Get(1));
  if (args.Has(2)) engine.layoutHeight = TextToInt(args.Get(2));
  if (args.Has(3)) engine.fullScreenActive = TextToInt(args.Get(3));
  engine.ExecuteConsoleCommand("vid_restart");
}

void VidRestart(Engine& engine, const ConsoleArguments&, const char*) {
  ConsoleColorScope scope(engine.console, kConsoleRed);
  const bool changed =
      engine.renderer && engine.renderer->ChangeDisplayMode(
                             engine.fullScreenActive == 0, engine.layoutWidth, engine.layoutHeight);
  if (!changed) {
    scope.Print("Video restart failed");
    return;
  }
  engine.screenWidth = engine.layoutWidth;
  engine.screenHeight = engine.layoutHeight;
  engine.screenWidthF = static_cast<float>(engine.screenWidth);
  engine.screenHeightF = static_cast<float>(engine.screenHeight);
  engine.fullScreen = engine.fullScreenActive;
  // A copy: a window's alignment may add or raise windows.
  const std::vector<UIWidgetPort*> windows = engine.windows;
  for (UIWidgetPort* window : windows) {
    if (window) window->SendMessage(&engine, 100306, 4, 0, 0, 0, 0);
  }
  if (engine.console) engine.console->RecalcLines();
  scope.SetColor(kConsoleGreen);
  scope.Print("Video restart successful");
}

void SndRestart(Engine& engine, const ConsoleArguments& args, const char*) {
  ConsoleColorScope scope(engine.console, kConsoleYellow);
  if (SoundDriver* running = engine.activeSoundDriver) {
    scope.Print((String("Shutting down ") + running->GetName() + " sound system...").GetText());
    engine.activeSoundDriver = nullptr;
    delete running;
  }
  const char* type = args.Has(1) ? args.Get(1) : "directshow";
  const bool directShow = std::strcmp(type, "directshow") == 0;
  const bool fmod = std::strcmp(type, "fmod") == 0;
  // Where nothing can be heard (sound is off, or no output device opens) the null driver plays
  // nothing quietly, instead of a driver that tries the device again at every sample load.
  const std::string noSound = directShow || fmod ? plat::sound::OpenOutput() : std::string();
  if (!noSound.empty()) {
    engine.activeSoundDriver = new SoundDriver(engine.soundSystem);
    scope.Print(noSound.c_str());
  } else if (directShow) {
    engine.activeSoundDriver = new SoundDriverDirectShow(&engine, engine.soundSystem);
  } else if (fmod) {
    engine.activeSoundDriver =
        new SoundDriverFMod(&engine, engine.soundSystem, engine.hardwareSound > 0);
  } else {
    PrintConsoleWarning((String("zSound system not initialized, unknown type: ") + type).GetText());
  }
  if (SoundDriver* driver = engine.activeSoundDriver) {
    driver->Init();
    driver->world = engine.currentDimension;
  }
  if (engine.musicManager) engine.musicManager->SetSoundDriver(engine.activeSoundDriver);
}

void BgMusic(Engine& engine, const ConsoleArguments& args, const char*) {
  if (!engine.activeSoundDriver) {
    PrintConsoleWarning("No sound system has been initialized");
    return;
  }
  engine.activeSoundDriver->PlayMusic((String("sound\\music\\") + args.Get(1)).GetText());
}

void PlayMovie(Engine& engine, const ConsoleArguments& args, const char*) {
  const char* file = args.Get(1);
  const String path =
      engine.console ? engine.console->GetVariableText("movie_path") : String("NULL");
  if (path.GetLength() == 0 || path == "NULL") {
    PrintConsoleWarning("Movie path not set");
    return;
  }
  String full = path.GetText()[path.GetLength() - 1] == '\\' ? path + file : path + "\\" + file;
  // A drive-absolute path ("c:\...") or one from the root ("/...") stands alone; any other is
  // under the game's folder.
  const bool fromRoot = full.GetText()[0] == '/';
  const bool driveAbsolute =
      full.GetLength() >= 3 && std::strncmp(full.GetText() + 1, ":\\", 2) == 0;
  if (!fromRoot && !driveAbsolute) {
    full = DataPath() + full;
  }
  if (!FileExists(full.GetText())) {
    PrintConsoleWarning((String("Movie file ") + full + " not found").GetText());
    return;
  }
  engine.QueueMovie(full.GetText());
}

}  // namespace console_commands
