/*
 * Lets scripts start world scripts, add threads to their own world and play samples. Each handler
 * reads its arguments from the call frame and does nothing without the engine or world it needs;
 * of the three, just the sound handler writes a result.
 */
#include "mission/sound_control_script_functions.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "script/script_thread.h"
#include "world/dimension.h"
#include "world/script_dimension.h"

namespace sound_control_script {

using script_call::FloatArg;
using script_call::HasArgs;
using script_call::SetDefined;
using script_call::TextArg;

constexpr float kDefaultVolume = 1.0f;
constexpr float kCentrePan = 0.5f;

void CutsceneEvent(ScriptCallFrame& frame) {
  if (gEngine) gEngine->StartWorldScript(TextArg(frame, 0));
}

// A thread of the named script that the script's world runs each frame.
void StartGlobal(ScriptCallFrame& frame) {
  if (Dimension* world = AsDimensionObject(frame.thread.GetGlobalStore())) {
    world->AddScriptThread(TextArg(frame, 0), false);
  }
}

// The channel (-1: nothing played); a sample not found gives 0, undefined.
void PlaySound(ScriptCallFrame& frame) {
  if (!gEngine) return;
  const std::int32_t sample = gEngine->FindSampleId(TextArg(frame, 0));
  if (sample == 0) return;
  // Trailing arguments may be left out: a call with two keeps the pan at 0.5.
  const float volume = HasArgs(frame, 2) ? FloatArg(frame, 1) : kDefaultVolume;
  const float pan = HasArgs(frame, 3) ? FloatArg(frame, 2) : kCentrePan;
  // A channel of -1 is marked defined too, so the flag alone does not tell that a sound plays.
  SetDefined(frame.result, gEngine->PlaySound(sample, volume, pan));
}

constexpr script_call::FunctionEntry kFunctions[] = {
    {61, CutsceneEvent},
    {64, StartGlobal},
    {65, PlaySound},
};

}  // namespace sound_control_script

void RegisterSoundControlScriptFunctions() {
  script_call::RegisterFunctions(sound_control_script::kFunctions);
}
