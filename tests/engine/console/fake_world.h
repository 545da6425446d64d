// Stand-ins for a world and the objects in it, that record what the console commands do with
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/position.h"
#include "engine/ports/crafts.h"
#include "engine/ports/factions.h"
#include "engine/ports/objects.h"
#include "engine/ports/world.h"
#include "object/type_codes.h"
#include "script/script_thread.h"
#include "tests/engine/support/null_dimension.h"

// A world that keeps the objects joined to it and records the files loaded into it.
class FakeDimension : public NullDimension {
 public:
  zObject* FindObjectById(std::int32_t objectId, bool) override {
    for (zObject* o : objects) {
      if (o->GetId() == objectId) return o;
    }
    return nullptr;
  }
  zObject* FindObjectByName(const char* objectName) override {
    for (zObject* o : objects) {
      if (std::string(o->GetName()) == objectName) return o;
    }
    return nullptr;
  }
  void LoadObjectFile(const char* fileName) override { loadedFiles.push_back(fileName); }
  void ProcessConsoleCommand() override {
    objects.clear();
    ++emptied;
  }

  std::vector<zObject*> objects;  // not owned
  std::vector<std::string> loadedFiles;
  int emptied = 0;
};

class FakeMind : public AIMindPort {
 public:
  FakeMind() { typeCode = kTypeAIMind; }
  ScriptThread* GetScriptThread() const override { return thread.get(); }
  void SetScriptThread(ScriptThread* t) override { thread.reset(t); }
  zObject* GetLeader() const override { return nullptr; }
  void SetPlayerGroup(bool) override {}
  std::unique_ptr<ScriptThread> thread;
};

// A world object; with the craft type code it is also a craft.
class FakeObject : public WorldObjectPort, public CraftPort {
 public:
  FakeObject(const char* objectName, const char* configReference, std::int32_t type)
      : config(configReference) {
    SetName(objectName);
    typeCode = type;
    worldObject = 1;
  }

  float GetHitpoints() const override { return 1.0f; }
  float GetMaxHitpoints() const override { return 1.0f; }
  std::int32_t GetModelCount() const override { return 0; }
  RenderModel* GetRenderModel(std::int32_t) const override { return nullptr; }
  float GetRadius() override { return 1.0f; }
  void JoinDimension(DimensionPort* d) override {
    dimension = d;
    static_cast<FakeDimension*>(d)->objects.push_back(this);
  }
  DimensionPort* GetDimension() const override { return dimension; }
  Position GetPosition() const override { return position; }
  void SetPosition(const Position& p) override { position = p; }
  CraftPort* AsCraft() override { return typeCode == kTypeCraft ? this : nullptr; }

  bool IsPlayerControlled() const override { return playerControlled; }
  void SetPlayerControlled(bool on) override { playerControlled = on; }
  void SetPlayerDockable(bool on) override { playerDockable = on; }
  void ClearModelSwitch() override {}
  AIMindPort* GetAIMind() const override { return mind.get(); }
  void SetAIMind(AIMindPort* m) override { mind.reset(static_cast<FakeMind*>(m)); }
  void SetThrottle(float value) override { throttle = value; }
  void SetAffiliation(AffiliationPort* a) override { affiliation = a; }
  void SetTarget(zObject*, bool) override {}
  zObject* GetTarget() override { return nullptr; }
  void SetBattleStations(bool, std::int32_t) override {}
  bool IsAtBattleStations() const override { return false; }

  std::string config;
  DimensionPort* dimension = nullptr;
  Position position;
  bool playerControlled = false;
  bool playerDockable = false;
  float throttle = -1.0f;
  AffiliationPort* affiliation = nullptr;
  std::unique_ptr<FakeMind> mind;
};

class FakeAffiliation : public FakeObject, public AffiliationPort {
 public:
  FakeAffiliation() : FakeObject("", "", kTypeAffiliation) {}
  AffiliationPort* AsAffiliation() override { return this; }
  zObject* AsObject() override { return this; }
};
