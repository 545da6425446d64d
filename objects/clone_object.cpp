#include "objects/clone_object.h"

#include "ai/ai_mind.h"
#include "craft/autopilot_drive.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "craft/craft_engine.h"
#include "craft/hyperdrive.h"
#include "craft/shield_generator.h"
#include "craft/tractor_beam.h"
#include "craft/weapon.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "objects/world_object.h"
#include "script/script_thread.h"

zObject* CloneObject(zObject* source, zObject* parent) {
  if (!source) return nullptr;
  zObject* copy = nullptr;
  switch (source->GetTypeCode()) {
    case kTypePlainWorldObject:
      copy = new WorldObject();
      break;
    case kTypeLight:
      copy = new Light();
      break;
    case kTypeCraft:
      copy = new Craft();
      break;
    case kTypeWeapon:
      copy = new Weapon();
      break;
    case CraftComponent::kTypeShield:
      copy = new ShieldGenerator();
      break;
    case CraftComponent::kTypeEngine:
      copy = new CraftEngine(static_cast<CraftEngine*>(source)->GetMountName().GetText());
      break;
    case CraftComponent::kTypeAutopilot:
      copy = new AutopilotDrive();
      break;
    case CraftComponent::kTypeHyperdrive:
      copy = new Hyperdrive();
      break;
    case CraftComponent::kTypeTractorBeam:
      copy = new TractorBeam();
      break;
    case CraftComponent::kTypeCargoBay:
      copy = new CargoBay();
      break;
    case kTypeScriptThread:
      copy = new ScriptThread(nullptr, parent, nullptr);
      break;
    case kTypeAIMind: {
      // A mind is built for the craft it is given and stays out of the craft's children.
      auto* mind = new AIMind(AsCraftObject(parent));
      mind->Clone(source);
      return mind;
    }
    default:
      return nullptr;
  }
  copy->SetParent(parent);
  copy->Clone(source);
  return copy;
}
