/*
 * Prepares the cockpit's shared drawing resources in one guarded pass, leaving them in module
 * variables that other cockpit code reads. Fonts come first, because the death menu built near the
 * end uses SmallFont. Crosshairs, the scene camera and the dust follow, and none of these need a
 * world. Finding the player craft comes last and is skipped when there is no current world.
 */
#include "cockpit/hud/crosshair_setup.h"

#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/death_menu.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/startup.h"
#include "engine/ports/presentation.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "ui/link/engine_interface_host.h"
#include "world/dimension.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kCameraRange = 500000000.0f;
const Vector kDustStreak(0.0f, 0.0f, 10.0f);

// The dust records; the Engine's line list points at them for the rest of the run.
std::vector<LineEntry>& DustRecords() {
  static std::vector<LineEntry> records;
  return records;
}

[[noreturn]] void FatalSetupError(const char* text, const char* caption) {
  MessageBoxA(nullptr, text, caption, MB_OK);
  plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
}

void LoadFonts(Engine& engine) {
  HudFont = engine.GetFont("arial");
  SmallFont = engine.GetFont("smallfont");
  if (!HudFont)
    FatalSetupError("Error getting default font \"courier\" from autoexec.ini", "OV:V Error");
  // This test must follow the fatal one above: the fallback borrows HudFont, which is known to be
  // set by then.
  if (!SmallFont) {
    PrintConsoleWarning("font \"smallfont\" is not defined; the HUD uses \"arial\" in its place");
    SmallFont = HudFont;
  }
}

void LoadCrosshairs(Engine& engine) {
  CrosshairTexture1 = engine.FindMaterial("xhair1", 0);
  if (engine.renderer) {
    CrosshairLineMaterial = engine.renderer->CreateMaterial("xhair1l");
    // The line material borrows xhair1's texture and blend mode but gets its own red colour. The
    // null test is needed here because the fatal check for both crosshairs comes only further
    // down.
    if (CrosshairTexture1) {
      CrosshairLineMaterial->SetTexture(CrosshairTexture1->GetTexture());
      CrosshairLineMaterial->SetAlphaBlendMode(CrosshairTexture1->GetAlphaBlendMode());
    }
    CrosshairLineMaterial->SetColor(Color(1.0f, 0.0f, 0.0f));
  }
  CrosshairTexture2 = engine.FindMaterial("xhair2", 0);
  TargetCornerTexture = engine.FindMaterial("target-corner", 0);
  if (!CrosshairTexture1 || !CrosshairTexture2) {
    FatalSetupError(
        "Unable to find material for crosshairs 1 and 2 (new_materials.ini / xhair1 & xhair2)",
        "Critical Error");
  }
}

void SetupGameCamera() {
  RenderScene* scene = gStartup.worldScene;
  if (!scene) return;
  scene->Reset(nullptr);
  // The angle is in radians, and a larger divisor narrows the view: a divisor of 4 would give
  // about 0.785, or 45 degrees.
  scene->GetCamera()->SetFieldOfView(kPi / CameraFovDivisor);
  scene->GetCamera()->SetRange(kCameraRange);
}

// Every record active, at a random distance within the dust radius in a random direction.
void ScatterDust() {
  std::vector<LineEntry>& records = DustRecords();
  records.assign(static_cast<std::size_t>(kLineListSize), LineEntry{});
  for (LineEntry& dust : records) {
    const float distance = plat::RandFraction() * kDustRadius;
    // The point starts on the z axis and is then turned, which keeps its length: a fraction of 0.5
    // puts the dust 250 from the centre in whatever direction the rotation gives.
    Vector position(0.0f, 0.0f, distance);
    position.Rotate(RandomDustRotation());
    dust.used = true;
    dust.centre = position;
    dust.material = gStartup.lineMaterials[1];
    dust.extent = kDustStreak;
    dust.factor = 1.0f;
  }
  // The pointer is taken after the vector has its full size. Anything that later reallocates the
  // records must set gLineList again, or it would dangle.
  gLineList = records.data();
  gLineCount = kLineListSize;
}

}  // namespace

Rotation RandomDustRotation() {
  // Separate statements fix the order of the draws. As constructor arguments their order would be
  // unspecified in C++, and the same random sequence could give another rotation.
  const float third = plat::RandSigned() * kPi;
  const float second = plat::RandSigned() * kPi;
  const float first = plat::RandSigned() * kPi;
  return Rotation(first, second, third);
}

void SetupCrosshairAndFonts() {
  // A call without an engine leaves CockpitReady clear, so a later call can still do the setup.
  if (CockpitReady || !gEngine) return;
  CockpitReady = true;
  Engine& engine = *gEngine;
  LoadFonts(engine);
  if (engine.console) engine.console->SetColor(Color(1.0f, 0.5f, 0.0f));
  LoadCrosshairs(engine);
  SetupGameCamera();
  FreeCameraMove = Position();
  LoadMaterials(engine, "material_settings.ini", nullptr);
  engine.LoadVideoGrain();
  ScatterDust();
  if (CurrentDimension) CurrentDimension->RebuildObjectLists();
  BuildDeathMenu();
  if (!CurrentDimension) return;
  // The player craft and its handle together: the frame step tests the handle.
  PlayerCraft = AsCraftObject(CurrentDimension->FindObjectByName("plyr2"));
  if (PlayerCraft) PlayerCraft->GetHandleInto(PlayerHandle);
  CurrentDimension->SetFogActive(CurrentDimension->IsFogActive());
}
