// The world-object module's settings: the Engine it works with, its console variables and the
// free functions scripts use (skip key, wing formation slots).
#pragma once

#include <cstdint>

#include "platform/math/math.h"

class Engine;
template <class T>
class NamedHashTable;
class zObject;

struct ObjectSettings {
  float flareCheck = 0.1f;          // "r_flarecheck"
  float maxFlareRange = 10000.0f;   // "r_maxflarerange"
  float maxDecalRange = 200000.0f;  // "r_maxdecalrange"
  float flareSimpleRange = 400.0f;  // "r_flaresimplerange"
  float damageEmitInterval = 0.5f;  // "r_damageemitinterval"
  float objectCacheFlush = 10.0f;   // "sys_object_cache_flush"
  float pathRebuild = 2.0f;         // "sys_path_rebuild"
};

ObjectSettings& GetObjectSettings();

// Starts the module's run with the Engine: an empty shared table, default settings, and
// registers the console variables with the Engine (nothing registered for a null Engine).
void RegisterObjectSettings(Engine* engine);
// The Engine the module works with (the running one).
Engine* ObjectEngine();
// The table the craft specification reader shares (23 buckets); null before registration.
NamedHashTable<zObject>* ObjectSharedTable();

// True once per press of Space.
bool IsSkipKeyPressed();
// Wingman n's place behind its leader in units of 5: pairs right and left, a row further back
// for each pair.
Vector WingFormationOffset(std::int32_t n);
