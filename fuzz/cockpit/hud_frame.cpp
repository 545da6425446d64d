// A played flight's HUD and maps: the input is the game's interface definitions
// ("interface.ini": materials, console look, window and button styles, fonts) and, after a line
// "#mouse", a script for the mouse. The game starts as the player starts it, in a scratch folder
// with the built game's other files, and flies the bundled flight in the Proving Ground, there
// with the player's fighter and one raider only; the main loop then runs with the script moving
// the pointer onto the windows and buttons of the current screen or to points, clicking and
// turning the wheel (the function panel's button opens the system map, whose buttons lead on to
// the star map), and the game shuts down. An input without a script clicks the windows in turn.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/affiliation_factories.h"
#include "app/game_factories.h"
#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "engine/input/keyb3.h"
#include "fuzz/support/fuzz_files.h"
#include "platform/fs/fs.h"
#include "platform/input/device_state.h"
#include "platform/input/input_layer.h"
#include "platform/input/scripted_input.h"
#include "platform/random/random.h"
#include "platform/render/image_codec.h"
#include "platform/win/clock.h"
#include "platform/win/options.h"
#include "ui/widgets/ui_widget.h"
#include "world/world_factories.h"

namespace {

constexpr const char* kMouseMark = "#mouse";
constexpr std::size_t kMaxSteps = 32;
constexpr std::uint32_t kPassMs = 20;

// Pictures larger than this (skies, nebulae, the console's backdrop) take most of a start's
// time and the HUD never reads them: a tiny picture stands in for each.
constexpr std::uintmax_t kLargePicture = 64 * 1024;

bool IsPicture(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".bmp" || extension == ".jpg" || extension == ".png" || extension == ".tga";
}

// The built game folder in the scratch folder: its scripts copied (the game may write there),
// its other files linked, large pictures replaced; the interface definitions are the input's.
void MirrorBuiltGame() {
  namespace fs = std::filesystem;
  const fs::path from(OV_BUILT_GAME);
  const fs::path to(fuzz::GameFolder());
  const std::uint32_t pixels[4] = {0xFF203040u, 0xFF405060u, 0xFF607080u, 0xFF8090A0u};
  const std::string tiny = plat::render::EncodePng(2, 2, pixels);
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path relative = fs::relative(entry.path(), from);
    const fs::path target = to / relative;
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else if (*relative.begin() == "scripts") {
      fs::copy_file(entry.path(), target);
    } else if (IsPicture(target) && entry.file_size() > kLargePicture) {
      fuzz::WriteGameFile(relative.string(), reinterpret_cast<const std::uint8_t*>(tiny.data()),
                          tiny.size());
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
}

// The Proving Ground of the built game with only the player's fighter and one raider among its
// ships and objects: a small world, quick to load.
void TrimProvingGround() {
  const std::string path = fuzz::GameFolder() + "/scripts/starsystems/provingground.ini";
  const std::string text = plat::fs::ReadFile(path).value_or("");
  std::string kept;
  bool raider = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\nBLOCK", at);
    end = end == std::string::npos ? text.size() : end + 7;
    const std::string block = text.substr(at, end - at);
    const bool object =
        block.find("type=ship") != std::string::npos || block.find("type=obj") != std::string::npos;
    const bool player = block.find("name=plyr2") != std::string::npos;
    const bool target = !raider && block.find("config=crafts.raider") != std::string::npos;
    raider = raider || target;
    if (!object || player || target) kept += block;
    at = end;
  }
  if (kept.ends_with("\nBLOCK")) kept.resize(kept.size() - 6);
  fuzz::WriteGameFile("scripts/starsystems/provingground.ini",
                      reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size());
}

// Every visible widget of the current screen, windows before their children.
void CollectVisible(UIWidgetPort* widget, std::vector<UIWidgetPort*>& out) {
  if (!widget || !widget->IsVisible()) return;
  out.push_back(widget);
  zObject** children = widget->GetChildren();
  for (std::int32_t i = 0; i < widget->GetChildCount(); ++i) {
    zObject* child = children[i];
    if (child && child->GetTypeCode() / 1000 == 2) {
      CollectVisible(static_cast<UIWidgetPort*>(child), out);
    }
  }
}

class Flight {
 public:
  bool Running() const { return running_ && gEngine; }

  void Passes(int count) {
    for (int i = 0; i < count && Running(); ++i) {
      clock_.Advance(kPassMs);
      running_ = loop_->RunPass();
    }
  }

  // The game's state as at the program's start: the game before left it at its end.
  void Start() {
    plat::SetClock(&clock_);
    plat::Srand(1);
    plat::input::Start();
    plat::input::Devices().Reset();
    ResetGameState();
    ResetFrameClock();
    ResetCockpitState();
    Keyb3Reset();
    RegisterGameFactories();
    InitGame();
    loop_ = std::make_unique<MainLoop>();
    Passes(5);
  }

  // The game shut down as the main loop's end does; the worlds and sides it made go with it.
  void Stop() {
    loop_.reset();
    ShutdownGame();
    DeleteWorlds();
    ReleaseAffiliations();
    plat::SetClock(nullptr);
  }

  void MoveTo(int x, int y) {
    if (!Running()) return;
    const Vector2D& pointer = gEngine->mousePosition;
    input_.MouseMove(x - static_cast<int>(std::lround(pointer.x)),
                     y - static_cast<int>(std::lround(pointer.y)));
    Passes(1);
  }

  // Onto the middle of the index'th visible widget (modulo their number).
  void MoveOnto(std::size_t index) {
    if (!Running()) return;
    std::vector<UIWidgetPort*> widgets;
    for (UIWidgetPort* window : gEngine->windows) CollectVisible(window, widgets);
    if (widgets.empty()) return;
    UIWidgetPort* widget = widgets[index % widgets.size()];
    MoveTo(widget->GetScreenX() + widget->GetWidth() / 2,
           widget->GetScreenY() + widget->GetHeight() / 2);
  }

  void Click(int button) {
    input_.Button(button, true);
    Passes(2);
    input_.Button(button, false);
    Passes(2);
  }

  void Wheel(int notches) {
    input_.Wheel(notches);
    Passes(1);
  }

 private:
  plat::ManualClock clock_;
  plat::input::ScriptedInput input_;
  std::unique_ptr<MainLoop> loop_;
  bool running_ = true;
};

// Three bytes a step: what (move onto a widget, move to a point, left click, right click,
// wheel), then two arguments.
void PlayScript(Flight& flight, const std::string& script) {
  for (std::size_t at = 0; at + 3 <= script.size() && at / 3 < kMaxSteps && flight.Running();
       at += 3) {
    const auto a = static_cast<std::uint8_t>(script[at + 1]);
    const auto b = static_cast<std::uint8_t>(script[at + 2]);
    switch (static_cast<std::uint8_t>(script[at]) % 5) {
      case 0:
        flight.MoveOnto(a);
        break;
      case 1:
        flight.MoveTo(a * 4, b * 3);
        break;
      case 2:
        flight.Click(0);
        break;
      case 3:
        flight.Click(1);
        break;
      default:
        flight.Wheel(static_cast<std::int8_t>(a) % 5);
        break;
    }
  }
}

// Clicks the visible widgets in turn, on whichever screen the clicks before led to.
void ClickEverything(Flight& flight) {
  for (std::size_t i = 0; i < kMaxSteps / 2 && flight.Running(); ++i) {
    flight.MoveOnto(i);
    flight.Click(0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool mirrored = [] {
    MirrorBuiltGame();
    TrimProvingGround();
    plat::Options& options = plat::CurrentOptions();
    options.noIntro = true;
    options.execLines = {"exec(flight.cfg)"};
    return true;
  }();
  (void)mirrored;
  const std::string text = fuzz::Text(data, size);
  const std::size_t mark = text.find(kMouseMark);
  const std::string definitions = text.substr(0, mark);
  fuzz::WriteGameFile("scripts/interface.ini",
                      reinterpret_cast<const std::uint8_t*>(definitions.data()),
                      definitions.size());
  Flight flight;
  fuzz::RunUntilFatalExit([&] {
    flight.Start();
    if (mark == std::string::npos) {
      ClickEverything(flight);
    } else {
      PlayScript(flight, text.substr(mark + std::strlen(kMouseMark)));
    }
  });
  flight.Stop();
  return 0;
}
