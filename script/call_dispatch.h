// The one entry through which a running script reaches the game: every call of a built-in
// function goes to CallScriptFunction, which evaluates the arguments, works out the calling
// context and runs the behaviour registered for the function id (1 to 87). The script layer
// registers the behaviours that threads themselves depend on (wait, close, exit, the call of
// a script's own function, the AI hand-over); the layers above register the rest, e.g.
//
//   void Floor(ScriptCallFrame& frame) { frame.result.number = std::floor(frame.args[0].number); }
//   SetScriptFunctionHandler(1, Floor);
//
// An id without a behaviour answers the number 0, undefined.
#pragma once

#include <cstdint>

#include "object/script_value.h"
#include "script/lexicon.h"
#include "script/nodes.h"

class ScriptThread;
class zObject;

// The world an owner acts in (ScriptHooks::ownerWorld); null for none.
zObject* ScriptOwnerWorld(zObject* owner);

// The world of a call: worked out from the owner when a behaviour first reads it (most never
// do), or set outright. Reads as the world pointer.
class ScriptCallWorld {
 public:
  ScriptCallWorld& operator=(zObject* world) {
    world_ = world;
    owner_ = nullptr;
    return *this;
  }
  // The world is the owner's, worked out on first read.
  void Of(zObject* owner) {
    world_ = nullptr;
    owner_ = owner;
  }
  operator zObject*() const {
    if (owner_) {
      world_ = ScriptOwnerWorld(owner_);
      owner_ = nullptr;
    }
    return world_;
  }

 private:
  mutable zObject* world_ = nullptr;
  mutable zObject* owner_ = nullptr;  // set while the world is still to be worked out
};

// One call: its arguments a1..a4 (each evaluated, or type 1, number 0, empty text when the
// call has fewer), the result (type 1, truth 0, number 0, empty text until the behaviour sets
// it) and the context.
struct ScriptCallFrame {
  ScriptCallFrame(ScriptThread& callingThread, const ScriptCall& callNode)
      : thread(callingThread), call(callNode) {}

  ScriptThread& thread;
  const ScriptCall& call;
  ScriptValue args[4];
  ScriptValue result;
  zObject* owner = nullptr;       // the thread's owner (may be none)
  zObject* ownerCraft = nullptr;  // the owner when it is a craft (type code 1001)
  ScriptCallWorld world;          // the world the owner acts in (see ScriptHooks::ownerWorld)
};

using ScriptFunctionHandler = void (*)(ScriptCallFrame& frame);

// Registers the behaviour of a function id (1 to 87; others are ignored); null removes it.
void SetScriptFunctionHandler(std::int32_t id, ScriptFunctionHandler handler);
ScriptFunctionHandler GetScriptFunctionHandler(std::int32_t id);

namespace script_dispatch {
// Whether the built-in behaviour runs calls of the script's own functions (id 43).
extern bool gBuiltInUserCalls;
}  // namespace script_dispatch

// A call of one of the script's own functions, without arguments, that the built-in behaviour
// runs: it needs no frame (RunUserFunction).
inline bool IsPlainUserCall(const ScriptCall& call) {
  return call.functionId == kFnUserFunction && call.argumentCount == 0 &&
         script_dispatch::gBuiltInUserCalls;
}

// The frame's context from its thread: the owner, the owner when it is a craft, and the world
// the owner acts in.
void SetCallContext(ScriptCallFrame& frame);

// Evaluates the first four arguments from the fourth down to the first, runs the behaviour of
// the call's function id and copies the frame's result into out.
void CallScriptFunction(ScriptValue& out, const ScriptCall& call, ScriptThread& thread);
