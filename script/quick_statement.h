// The quick forms of statements (ScriptQuickForm): number assignments, loops and conditionals
// run by routines made for their kind and shape, with exactly the effects of
// ScriptThread::ExecuteStatement. Whenever a value met is not what the form expects (a text on
// the number path, an unbound variable, a thread without an owner), the statement runs through
// ExecuteStatement instead; nothing has changed by then.
#pragma once

#include "script/nodes.h"
#include "script/script_thread.h"

// Sets the statement's quick form from its parsed record (ScriptGeneralStep when it has none).
void CompileQuickForm(ScriptProgram& statement);

// ScriptThread::ExecuteStatement through the statement's quick form (the thread QuickReady),
// and then up to `chain` statements of the same block, one after another, while they are quick
// and the block lasts. Each counts one statement: the chain records what it left unused in the
// thread (ScriptThread::GetChainLeft) when it ends.
[[gnu::always_inline]] inline ScriptProgram* RunQuickStep(ScriptThread& thread,
                                                          ScriptProgram& statement,
                                                          std::int32_t chain) {
  return statement.quick.run(thread, statement, chain);
}

// One statement alone, through its quick form when the thread allows it.
[[gnu::always_inline]] inline ScriptProgram* RunStatement(ScriptThread& thread,
                                                          ScriptProgram* statement) {
  return thread.QuickReady() ? RunQuickStep(thread, *statement, 0)
                             : thread.ExecuteStatement(statement);
}
