// Music style files: the styles read into a music manager on the Engine's sound driver, then
// chosen and switched for each style's context at raised levels.
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/sound/music_manager.h"
#include "engine/sound/music_style_file.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  fuzz::WriteGameFile("scripts/fuzz.ini", data, size);
  MusicManager manager(engine.activeSoundDriver);
  LoadMusicStyleFile(manager, "fuzz.ini");
  for (std::int32_t i = 0; i < manager.GetStyleCount() && i < 8; ++i) {
    manager.SetState(manager.GetStyle(i).context.GetText());
    manager.RaiseActionLevel(static_cast<float>(i));
    manager.RaiseDesperationLevel(0.5f);
    manager.Update();
  }
  manager.SwitchStyle(nullptr);
  return 0;
}
