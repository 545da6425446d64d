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

// ScriptThread::ExecuteStatement through the statement's quick form.
[[gnu::always_inline]] inline ScriptQuickStep RunQuickStep(ScriptThread& thread,
                                                           ScriptProgram& statement) {
  return statement.quick.run(thread, statement);
}

[[gnu::always_inline]] inline ScriptProgram* RunStatement(ScriptThread& thread,
                                                          ScriptProgram* statement) {
  return RunQuickStep(thread, *statement).next;
}
