// The base class of every object of the game. On top of its symbols it has a name and a full
// name, a parent and an array of children (not owned; entries may be null), a unique object
// id, the integer type code that tells classes apart, an owned configuration block read at
// construction, two ways of passing messages down the tree, cloning between objects of the
// same class, and save/load of its state as a list of escaped values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/config_block.h"
#include "core/named_list.h"
#include "core/string.h"
#include "object/script_value.h"
#include "object/symbol_table.h"

class CommandEvent;
class Message;

class zObject : public SymbolTable {
 public:
  // An empty object (Init).
  zObject();
  // Configure with the name and a one-line configuration text ("key=value|key=value").
  zObject(const char* name, const char* configText);
  // Detaches the children and leaves the parent, then prints "zObject '<name>': destructed".
  ~zObject() override;

  // Empty names, a new empty configuration block, the next object id, no table index, type
  // code 0, flags clear, no children. Every constructor of the game ends in it.
  void Init();
  // Init, then the name, the configuration block from the one-line text, the full name from
  // its first "fullname" entry (else the name), and every entry as a text symbol (trimmed).
  void Configure(const char* name, const char* configText);

  virtual ScriptValue* GetScriptValue() { return scriptValue.get(); }
  virtual void SetScriptValue(const ScriptValue& value);
  // Releases the configuration block (nothing when already released).
  virtual void DeleteConfig();
  // name := text; the text is released.
  virtual void AdoptName(String::OwnedText text);
  virtual void SetName(const char* text);
  virtual void SetFullName(const char* text);
  virtual void SetId(std::int32_t value) { id = value; }
  virtual const char* GetName() const { return name.GetText(); }
  virtual const char* GetFullName() const { return fullName.GetText(); }
  virtual const char* GetAuxText() const { return kSharedEmptyText; }

  // Encodes the object's saved state (Save's list) into out; returns the save counter after
  // its increment (the first save of the run returns 2).
  virtual std::int32_t SaveState(String& out);
  // Adds "name", "parent" (the parent's id, 0 without one) and "symbols" to the list.
  virtual void Save(NamedList<String>& list);
  // Decodes a saved state and hands each entry to Load.
  virtual void LoadState(const String& blob, zObject** objects, std::int32_t count);
  // One saved entry: "name", "fullname", "parent" (through the id remap table), "symbols"
  // (each set with SetText); other keys are ignored.
  virtual void Load(const String& key, const String* value, zObject** objects, std::int32_t count);
  // Writes the id to out[0] (world objects write id and table index); returns out.
  virtual std::int32_t* GetIdInto(std::int32_t* out);

  // Takes one off the message's own hop count, then hands the same message to each non-null
  // child while the count is still above 0.
  virtual void HandleEvent(Message* message);
  // When hops is above 0, sends the message to every non-null child with hops - 1.
  virtual void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                           std::int32_t p2, std::int32_t p3, std::int32_t p4);
  // A new command event addressed to this object.
  virtual std::unique_ptr<CommandEvent> NewMessage(std::int32_t code, zObject* sender,
                                                   std::int32_t hops, const char* text1,
                                                   const char* text2, const char* text3,
                                                   const char* text4);

  virtual zObject* GetParent() const { return parent; }
  virtual zObject* GetRoot();
  virtual zObject* GetRootOfSameType();
  // Leaves the old parent's children and joins the new parent's (null: no parent).
  virtual void SetParent(zObject* newParent);
  virtual zObject** GetChildren() { return children.data(); }
  virtual std::int32_t GetChildCount() const { return static_cast<std::int32_t>(children.size()); }
  // Into the first hole of the child array, else appended. Does not set the child's parent.
  virtual void AddChild(zObject* child);
  // Every child entry with that name becomes a hole.
  virtual void RemoveChildByName(const String& childName);
  // Every entry holding the child becomes a hole; the count is unchanged.
  virtual void RemoveChild(zObject* child);

  // Per-frame update; the base releases the configuration block.
  virtual void Update(float seconds);
  virtual void UpdateInactive() {}
  virtual void LateUpdate(float) {}
  virtual std::int32_t GetId() const { return id; }
  // The object id itself, whatever GetId answers (a weapon answers its fire group there).
  std::int32_t ObjectId() const { return id; }
  virtual zObject* AssignId(std::int32_t value);
  // Makes this object a copy of another of the same type code: symbols, duplicated children
  // and configuration entries (name, full name, id and type code stay). A different type code
  // is a fatal error.
  virtual void Clone(zObject* other);
  // A new object with this object's name, cloned from this one.
  virtual zObject* Duplicate();
  // "$name" gives the text of the symbol name, any other text itself.
  virtual String& ResolveText(String& out, const char* text);
  // Detaches the children, leaves the parent, releases the configuration block and prints the
  // destruction line (an object destroyed and then deleted prints it twice).
  virtual void Destroy();

  // The first non-null child with that name, or null.
  zObject* FindChild(const char* childName) const;
  // Searches the tree below depth-first for the object and moves it to the last place of its
  // parent's child array; nothing when absent.
  void MoveChildToEnd(zObject* object);

  std::int32_t GetTypeCode() const { return typeCode; }
  ConfigBlock* GetConfig() { return config.get(); }
  bool IsWorldObject() const { return worldObject != 0; }

  // Fields, read and written directly by the classes built on zObject.
  String name;
  String fullName;
  std::vector<zObject*> children;  // not owned; null entries are holes
  std::unique_ptr<ScriptValue> scriptValue;
  String configName;  // dotted name of the configuration the object was built from
  std::unique_ptr<ConfigBlock> config;
  NamedList<ConfigBlock>* configBlocks = nullptr;  // the Engine's cached blocks; not owned
  std::int32_t tableIndex = -1;                    // index in its world's object table
  std::uint8_t isPlanet = 0;
  // What the world's frame reads of every object, id to type code, starts a cache line in an
  // object that starts on one (a craft, a device, a shot), and the frame fields of a world
  // object follow it: the frame of a craft reads the three lines after this one, not four or
  // five with the line before.
  alignas(16) std::int32_t id = 0;
  std::uint8_t active = 0;       // live in a world
  std::uint8_t worldObject = 0;  // set by every object placed in space
  zObject* parent = nullptr;     // not owned
  std::int32_t typeCode = 0;

 private:
  // The detaching work shared by Destroy and the destructor.
  void Detach();
  // MoveChildToEnd; true once the object was found.
  bool MoveToEndBelow(zObject* object);
};
