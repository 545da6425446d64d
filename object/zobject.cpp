#include "object/zobject.h"
#include "object/name_changes.h"

#include <algorithm>
#include <cstdio>

#include "object/message.h"

namespace {

// Ids start at 1, rise by one per Init and are never reused.
std::int32_t gNextObjectId = 1;

}  // namespace

zObject::zObject() { Init(); }

zObject::zObject(const char* objectName, const char* configText) {
  Configure(objectName, configText);
}

zObject::~zObject() { Detach(); }

void zObject::Init() {
  name = "";
  fullName = "";
  configName = "";
  config = std::make_unique<ConfigBlock>(true);
  configBlocks = nullptr;
  id = gNextObjectId++;
  tableIndex = -1;
  typeCode = 0;
  active = 0;
  isPlanet = 0;
  worldObject = 0;
  children.clear();
}

void zObject::Configure(const char* objectName, const char* configText) {
  Init();
  name = objectName;
  ParseConfigLine(config.get(), String(configText));
  const String* full = config->FindByName("fullname");
  fullName = full ? full->GetText() : name.GetText();
  for (config->Rewind(); !config->IsAtEnd(); config->Advance()) {
    const String* value = config->GetCurrent();
    const String key(config->GetCurrentKey());
    SetTextOrAdd(key.GetText(), String::Trim(value ? *value : String::Empty()).GetText());
  }
}

void zObject::SetScriptValue(const ScriptValue& value) {
  scriptValue = std::make_unique<ScriptValue>(value);
}

void zObject::DeleteConfig() { config.reset(); }

void zObject::AdoptName(String::OwnedText text) {
  name = text.get();
  NoteNameChange(tableIndex);
}

void zObject::SetName(const char* text) {
  name = text;
  NoteNameChange(tableIndex);
}

void zObject::SetFullName(const char* text) { fullName = text; }

std::int32_t* zObject::GetIdInto(std::int32_t* out) {
  out[0] = id;
  return out;
}

void zObject::HandleEvent(Message* message) {
  message->SetHops(message->GetHops() - 1);
  // By index: a handler may add children (and so move the array).
  for (std::size_t i = 0; i < children.size() && message->GetHops() > 0; ++i) {
    if (zObject* child = children[i]) child->HandleEvent(message);
  }
}

void zObject::SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                          std::int32_t p2, std::int32_t p3, std::int32_t p4) {
  if (hops <= 0) return;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (zObject* child = children[i]) child->SendMessage(sender, code, hops - 1, p1, p2, p3, p4);
  }
}

std::unique_ptr<CommandEvent> zObject::NewMessage(std::int32_t code, zObject* sender,
                                                  std::int32_t hops, const char* text1,
                                                  const char* text2, const char* text3,
                                                  const char* text4) {
  return std::make_unique<CommandEvent>(code, sender, hops, this, text1, text2, text3, text4);
}

zObject* zObject::GetRoot() {
  if (!parent) return this;
  if (!parent->parent) return parent;
  return parent->GetRoot();
}

zObject* zObject::GetRootOfSameType() {
  if (!parent || parent->typeCode != typeCode) return this;
  if (!parent->parent) return parent;
  return parent->GetRoot();
}

void zObject::SetParent(zObject* newParent) {
  if (parent) parent->RemoveChild(this);
  parent = newParent;
  if (newParent) newParent->AddChild(this);
}

void zObject::AddChild(zObject* child) {
  if (!child) return;
  const auto hole = std::find(children.begin(), children.end(), nullptr);
  if (hole != children.end()) {
    *hole = child;
  } else {
    children.push_back(child);
  }
}

void zObject::RemoveChildByName(const String& childName) {
  for (zObject*& child : children) {
    if (child && child->name.EqualsString(childName)) child = nullptr;
  }
}

void zObject::RemoveChild(zObject* child) {
  if (!child) return;
  std::replace(children.begin(), children.end(), child, static_cast<zObject*>(nullptr));
}

void zObject::Update(float) {
  if (config) DeleteConfig();
}

zObject* zObject::AssignId(std::int32_t value) {
  id = value;
  return this;
}

zObject* zObject::Duplicate() {
  auto* copy = new zObject(name.GetText(), "");
  copy->Clone(this);
  return copy;
}

String& zObject::ResolveText(String& out, const char* text) {
  if (text && text[0] == '$') {
    out = GetText(text + 1);
  } else {
    out = text;
  }
  return out;
}

void zObject::Destroy() { Detach(); }

void zObject::Detach() {
  config.reset();
  for (zObject* child : children) {
    if (child) child->parent = nullptr;
  }
  children.clear();
  children.shrink_to_fit();
  if (parent) parent->RemoveChild(this);
  parent = nullptr;
  configBlocks = nullptr;
  std::printf("zObject '%s': destructed\n", name.GetText());
}

zObject* zObject::FindChild(const char* childName) const {
  for (zObject* child : children) {
    if (child && child->name == childName) return child;
  }
  return nullptr;
}

void zObject::MoveChildToEnd(zObject* object) { MoveToEndBelow(object); }

bool zObject::MoveToEndBelow(zObject* object) {
  if (!object) return false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i] == object) {
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
      children.push_back(object);
      return true;
    }
    if (children[i] && children[i]->MoveToEndBelow(object)) return true;
  }
  return false;
}
