// Saving, loading and cloning the state of a zObject.
#include <cstdio>
#include <string>

#include "core/escaped_value.h"
#include "object/name_changes.h"
#include "object/zobject.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"

namespace {

// The run's save counter; the first save returns 2.
std::int32_t gSaveCounter = 1;

}  // namespace

std::int32_t zObject::SaveState(String& out) {
  NamedList<String> list(true);
  Save(list);
  EncodeNamedList(&list, out);
  return ++gSaveCounter;
}

void zObject::Save(NamedList<String>& list) {
  AddEncodedText(&list, name, "name");
  AddEncodedLongint(&list, parent ? parent->id : 0, "parent");
  NamedList<String> symbols(true);
  for (const NamedIndex& entry : WalkNames()) {
    symbols.Add(new String(GetTextAt(entry.index).GetText()), entry.name);
  }
  AddEncodedNamedList(&list, &symbols, "symbols");
}

void zObject::LoadState(const String& blob, zObject** objects, std::int32_t count) {
  const std::unique_ptr<NamedList<String>> list = DecodeNamedList(blob);
  if (!list) return;
  for (list->Rewind(); !list->IsAtEnd(); list->Advance()) {
    const String* value = list->GetCurrent();
    Load(list->GetCurrentName(), value, objects, count);
  }
}

void zObject::Load(const String& key, const String* value, zObject**, std::int32_t) {
  const String& text = value ? *value : String::Empty();
  if (key == "name") {
    name = text.GetText();
    NoteNameChange(tableIndex);
  } else if (key == "fullname") {
    fullName = text.GetText();
  } else if (key == "parent") {
    // Saved ids are not remapped to the objects of this run, so the saved parent is never
    // found: the object is left without a parent (a malformed id is still reported).
    DecodeLongint(text);
    SetParent(nullptr);
  } else if (key == "symbols") {
    const std::unique_ptr<NamedList<String>> symbols = DecodeNamedList(text);
    if (!symbols) return;
    for (symbols->Rewind(); !symbols->IsAtEnd(); symbols->Advance()) {
      const String* symbol = symbols->GetCurrent();
      SetText(symbols->GetCurrentKey(), symbol ? symbol->GetText() : "");
    }
  }
}

void zObject::Clone(zObject* other) {
  if (!other || other == this) return;
  if (other->typeCode != typeCode) {
    const std::string text = std::string("Error cloning object - zClass (type) mismatch: ") +
                             name.GetText() + "/" + std::to_string(typeCode) +
                             " != " + other->GetName() + "/" + std::to_string(other->typeCode);
    MessageBoxA(nullptr, text.c_str(), "zEngine internal error", MB_OK);
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  CopySymbols(other);
  for (std::size_t i = 0; i < other->children.size(); ++i) {
    zObject* child = other->children[i];
    if (!child) continue;
    if (zObject* copy = child->Duplicate()) {
      copy->parent = nullptr;
      AddChild(copy);
    }
  }
  if (other->config) {
    // A block already released by the first update is made anew.
    if (!config) config = std::make_unique<ConfigBlock>(true);
    for (const auto* node = other->config->FirstNode(); node; node = node->next) {
      if (node->value) config->Add(new String(node->value->GetText()), node->key);
    }
  }
}
