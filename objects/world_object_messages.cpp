// Numbered messages (jettison, scrap, launch, else passed down the tree) and object scripts.
#include "craft/cargo_bay.h"
#include "engine/core/engine.h"
#include "object/message.h"
#include "objects/world_object.h"
#include "script/script_thread.h"
#include "world/dimension.h"

namespace {

// Routes numbered messages through the object tree. An object that accepts an id acts on it and
// ends that branch; one that does not hands it to its children while hops remain. Direct sends and
// events share the same acceptance test, so they differ only in how they count hops. Scripts
// attached here do not run at once but from the update step.
constexpr std::int32_t kJettison = 1001;
constexpr std::int32_t kScrap = 1003;
constexpr std::int32_t kLaunch = 1004;

}  // namespace

bool WorldObject::AcceptsMessage(std::int32_t id) {
  switch (id) {
    case kJettison:
      return IsJettisonable();
    case kScrap:
      return IsScrapable();
    case kLaunch:
      return CanLaunch();
    default:
      return false;
  }
}

void WorldObject::SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                              std::int32_t b, std::int32_t c, std::int32_t d) {
  if (AcceptsMessage(id)) {
    if (id == kJettison) LeaveCarrier();
    if (id == kScrap) OnScrap();
    if (id == kLaunch) OnLaunch();
    return;
  }
  // With 2 hops the children get 1 and the grandchildren 0; those can still accept the message but
  // pass nothing on.
  if (hops <= 0) return;
  for (zObject* child : children) {
    if (child) child->SendMessage(sender, id, hops - 1, a, b, c, d);
  }
}

void WorldObject::HandleEvent(Message* event) {
  if (!event) return;
  if (AcceptsMessage(event->GetCode())) {
    SendMessage(nullptr, event->GetCode(), event->GetHops(), event->GetParam1(), event->GetParam2(),
                event->GetParam3(), event->GetParam4());
    return;
  }
  // The count lives in the event: siblings visited later see it lower.
  event->SetHops(event->GetHops() - 1);
  // The count drops before this test, so an event arriving with 1 stops here, while SendMessage
  // with 1 still reaches the children.
  if (event->GetHops() <= 0) return;
  for (zObject* child : children) {
    if (child) child->HandleEvent(event);
  }
}

void WorldObject::LeaveCarrier() {
  DockedEntry* entry = GetDockEntry();
  if (entry && entry->bay) entry->bay->Release(entry, 0);
}

void WorldObject::SetNotJettisonable(bool on) {
  SetNumberOrAdd("not_jettisonable", on ? 1.0 : 0.0);
}

bool WorldObject::IsJettisonable() const { return GetNumber("not_jettisonable") <= 0.0; }

bool WorldObject::IsScrapable() const { return GetNumber("not_scrapable") <= 0.0; }

void WorldObject::AddScript(ScriptProgram* program) {
  if (!program) return;
  Stir();
  Rare().scripts.push_back(new ScriptThread(nullptr, this, program));
  // While this is false, RunScripts returns at once and SettleAtRest may take the object for idle.
  routinesRun_ = true;
}
