/*
 * Delivers an event with a numeric message as a direct SendMessage call on the object; other
 * events go, after a console warning, to the base handling.
 */
#include "craft/numeric_event.h"

#include <string>

#include "engine/console/console_output.h"
#include "object/message.h"
#include "objects/world_object.h"
#include "world/dimension.h"

void HandleNumericEvent(WorldObject& object, Message* event, const char* kind) {
  if (!event) return;
  if (event->IsPlainMessage()) {
    Dimension* world = object.GetWorld();
    ObjectHandle handle{event->GetSenderId(), event->GetSenderIndex()};
    // The sender may be null, and the message is sent all the same.
    zObject* sender = world ? world->GetObjectByHandle(handle) : nullptr;
    object.SendMessage(sender, event->GetCode(), event->GetHops(), event->GetParam1(),
                       event->GetParam2(), event->GetParam3(), event->GetParam4());
    return;
  }
  // Appended piece by piece: "(" + std::string makes GCC 12 warn (-Wrestrict) at -O3.
  std::string text(1, '(');
  text.append(kind).append(") No message ").append(std::to_string(event->GetCode()));
  text.append(" with parameters (const *char) defined");
  PrintConsoleWarning(text.c_str());
  // The qualified call bypasses the object's own HandleEvent override, which would recurse
  // endlessly if it led back here.
  object.zObject::HandleEvent(event);
}
