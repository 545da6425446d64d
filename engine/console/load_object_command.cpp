// The console command loadobject: one plain world object, craft or planet from an object file,
// placed in the current world, optionally at a parent object's position; a craft may be given
// an affiliation and a script for its AI mind. The id of the object made is left in
// "g_last_loaded_object" (-1 after a failed load).
#include "core/class_registry.h"
#include "core/error_box.h"
#include "core/string.h"
#include "core/text_number.h"
#include "engine/console/console_arguments.h"
#include "engine/console/console_commands.h"
#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"
#include "engine/ports/crafts.h"
#include "engine/ports/factions.h"
#include "engine/ports/factories.h"
#include "engine/ports/objects.h"
#include "engine/ports/world.h"
#include "object/type_codes.h"
#include "script/script_thread.h"

namespace {

// The parent named by arguments 4 and 5; reports and answers false when it is asked for but
// cannot be used.
bool FindParent(Engine& engine, const ConsoleArguments& args, WorldObjectPort*& parent) {
  parent = nullptr;
  const String reference(args.Get(4));
  if (reference.GetLength() == 0 || reference == "NULL") return true;
  const bool byId = TextToInt(args.Get(5)) > 0;
  zObject* found =
      byId ? engine.currentDimension->FindObjectById(TextToInt(reference.GetText()), false)
           : engine.currentDimension->FindObjectByName(reference.GetText());
  if (!found) {
    engine.PrintError(
        (String("Specified parent object (") + (byId ? "id=" : "name=") + reference + ") not found")
            .GetText());
    return false;
  }
  parent = AsWorldObject(found);
  if (!parent) {
    engine.PrintError(
        (String("Specified parent object ") + reference + " not a concrete object").GetText());
    return false;
  }
  return true;
}

// A craft cloned from the prototype of its object file (built and registered on first use).
WorldObjectPort* MakeCraft(Engine& engine, const ConsoleArguments& args, const String& config) {
  const String prototypeName = String("craft-") + args.Get(3);
  WorldObjectPort* prototype = AsWorldObject(engine.FindNamedEntry(prototypeName.GetText()));
  if (!prototype) {
    if (!Factories().createCraft) return nullptr;
    prototype = Factories().createCraft(args.Get(1), config.GetText());
    if (!prototype) return nullptr;
    engine.AddNamedEntry(prototype, prototypeName.GetText());
  }
  if (!Factories().cloneObject) return nullptr;
  WorldObjectPort* craft = AsWorldObject(Factories().cloneObject(prototype));
  if (!craft) return nullptr;
  if (CraftPort* side = AsCraft(craft)) side->SetThrottle(0.0f);
  return craft;
}

// The script of argument 7 becomes the main script of the craft's AI mind. A script that is
// not found is reported and leaves the craft's mind as it was.
void GiveScript(Engine& engine, WorldObjectPort* craft, const char* scriptName) {
  CraftPort* side = AsCraft(craft);
  if (!side) return;
  ScriptProgram* script = engine.LoadScriptObject(scriptName, "");
  if (!script) {
    ShowError((String("Script ") + scriptName + " not found!").GetText());
    return;
  }
  AIMindPort* mind = side->GetAIMind();
  if (!mind && Factories().createAIMind) {
    mind = Factories().createAIMind(craft);
    side->SetAIMind(mind);
  }
  if (mind) mind->SetScriptThread(new ScriptThread(&engine, craft, script));
}

}  // namespace

namespace console_commands {

void LoadObject(Engine& engine, const ConsoleArguments& args, const char* line) {
  engine.lastLoadedObjectId = -1;
  if (!engine.currentDimension) {
    engine.PrintError("Error processing loadobject - no dimension specified.");
    return;
  }
  if (args.Count() == 0) {
    engine.PrintError(
        (String("Error processing loadobject - no object file specified: ") + line).GetText());
    return;
  }
  WorldObjectPort* parent = nullptr;
  if (!FindParent(engine, args, parent)) return;

  const char* file = args.Get(3);
  const String className = GetClassName(file);
  const String config = String("config=") + file;
  WorldObjectPort* object = nullptr;
  AffiliationPort* affiliation = nullptr;
  if (className == "gameobject") {
    if (Factories().createWorldObjectFromConfig) {
      object = Factories().createWorldObjectFromConfig(args.Get(1), config.GetText());
    }
  } else if (className == "craft") {
    object = MakeCraft(engine, args, config);
    if (object && *args.Get(6)) {
      affiliation =
          AsAffiliation(engine.FindNamedEntry((String("affiliation-") + args.Get(6)).GetText()));
    }
    if (object && *args.Get(7)) GiveScript(engine, object, args.Get(7));
  } else if (className == "planet") {
    if (Factories().createPlanet) object = Factories().createPlanet(args.Get(1), config.GetText());
  } else {
    engine.PrintError((String("Unable to create a game object from this file: ") + file + " is a " +
                       GetTypeDescription(className) + " file.")
                          .GetText());
    return;
  }
  if (!object) {
    engine.PrintError((String("Unable to create a game object from this file: ") + file +
                       " - its kind of object is not available in this version")
                          .GetText());
    return;
  }
  if (parent) object->SetPosition(parent->GetPosition());
  object->JoinDimension(engine.currentDimension);
  object->SetFullName(args.Get(2));
  if (CraftPort* craft = AsCraft(object); craft && affiliation) craft->SetAffiliation(affiliation);
  engine.lastLoadedObject = object;
  engine.lastLoadedObjectId = object->GetId();
}

}  // namespace console_commands
