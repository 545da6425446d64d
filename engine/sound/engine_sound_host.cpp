// The Engine as the sound drivers' host, and the drivers' constructors that take the Engine.
#include <memory>

#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"
#include "engine/ports/world.h"
#include "engine/sound/sound_driver_directshow.h"
#include "engine/sound/sound_driver_fmod.h"
#include "engine/sound/sound_host.h"
#include "platform/render/halcyx3d.h"

namespace {

class EngineSoundHost : public SoundHost {
 public:
  explicit EngineSoundHost(Engine* engine) : engine_(engine) {}

  bool HasEngine() const override { return engine_ != nullptr; }

  void Print(const Color& color, const char* text) override {
    Engine* engine = engine_ ? engine_ : gEngine;
    ConsoleColorScope(engine ? engine->console : nullptr, color).Print(text);
  }

  void Warn(const char* text) override { PrintConsoleWarning(text); }

  HWND GetWindowHandle() override {
    return engine_ && engine_->renderer ? engine_->renderer->GetWindowHandle() : nullptr;
  }

  double GetNumber(const char* name) override { return engine_ ? engine_->GetNumber(name) : 0.0; }

  Vector ToCameraSpace(DimensionPort& world, const Position& position) override {
    return world.ToCameraSpace(position);
  }
  // The followed object's velocity: the listener moves with the camera.
  Vector GetListenerVelocity(DimensionPort& world) override {
    WorldObjectPort* followed = AsWorldObject(world.GetCameraTarget());
    return followed ? followed->GetWorldVelocity() : Vector();
  }
  float GetDistanceScale(DimensionPort& world) override { return world.GetDistanceScale(); }

  void GetCameraAxes(DimensionPort& world, Vector& forward, Vector& up) override {
    RenderScene* scene = world.GetWorldScene();
    RenderCamera* camera = scene ? scene->GetCamera() : nullptr;
    if (!camera) return;
    camera->GetForward(forward);
    camera->GetUp(up);
  }

 private:
  Engine* engine_;
};

}  // namespace

std::unique_ptr<SoundHost> MakeEngineSoundHost(Engine* engine) {
  return std::make_unique<EngineSoundHost>(engine);
}

SoundDriverDirectShow::SoundDriverDirectShow(Engine* engine, SoundDriver* primary)
    : SoundDriverDirectShow(MakeEngineSoundHost(engine), primary) {}

SoundDriverFMod::SoundDriverFMod(Engine* engine, SoundDriver* primary, bool useHardware_)
    : SoundDriverFMod(MakeEngineSoundHost(engine), primary, useHardware_) {}
