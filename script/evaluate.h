// Evaluation of compiled scripts on behalf of a script thread: expressions into values, the
// operators, variables as symbols of the thread's owner, the named constants, and the
// statement kinds (ScriptThread::ExecuteStatement).
#pragma once

#include <cstdint>

#include "object/script_value.h"
#include "script/nodes.h"

class ScriptThread;
class zObject;

// The text literal of a condition "$x == text" or "$x != text" (a plain text constant) with the
// variable's slot; null when the condition has another form.
const ScriptConstant* TextLiteralComparison(const ScriptExpression& condition, std::int32_t& slot);

ScriptValue ScriptEvaluateExpression(const ScriptExpression& expression, ScriptThread& thread);
// A constant, a variable or a call (through CallScriptFunction).
ScriptValue ScriptEvaluatePrimitive(const ScriptPrimitive& primitive, ScriptThread& thread);
ScriptValue ScriptEvaluateConstant(const ScriptConstant& constant, ScriptThread& thread);
// The value of a named constant for the owner (object handles are object ids).
ScriptValue ScriptConstantValue(std::int32_t code, zObject* owner);
// A one-operand operator takes the default value as right.
ScriptValue ScriptApplyOperator(std::int32_t code, const ScriptValue& left,
                                const ScriptValue& right);
// A one-operand operator: "-" negates the operand's number field (a number without truth);
// any other applies as the operand op the default value.
ScriptValue ScriptApplyUnaryOperator(std::int32_t code, const ScriptValue& operand);
// The owner's symbol index bound to a variable, binding it now when the thread has not: an
// absent name is added as the number 0.
std::int32_t ScriptVariableIndex(const ScriptVariable& variable, ScriptThread& thread,
                                 zObject& owner);
// Reads a variable from the owner's symbols, binding it first when the thread has not yet.
ScriptValue ScriptBindVariable(const ScriptVariable& variable, ScriptThread& thread);
void ScriptStoreVariable(const ScriptVariable& variable, const ScriptValue& value,
                         ScriptThread& thread);
// "=" stores the value and gives the variable read back; any other operator does nothing and
// gives the number 1 (true).
ScriptValue ScriptExecuteAssignment(std::int32_t operatorCode, const ScriptVariable& variable,
                                    const ScriptExpression& expression, ScriptThread& thread);
// "$x = call f()" of a plain user call (IsPlainUserCall): the function runs and its value
// (none when it ran into a limit) is stored.
void ScriptAssignUserCall(const ScriptVariable& target, const ScriptCall& call,
                          ScriptThread& thread);
// A return statement's value into ScriptReturnRegister.
void ScriptExecuteReturn(const ScriptProgram& statement, ScriptThread& thread);
// The first statement of the chosen block, executed at once, and what it returns; null when
// no block is chosen.
ScriptProgram* ScriptExecuteConditional(const ScriptConditional& conditional, ScriptThread& thread);
// The body's first statement when the condition holds, else null.
ScriptProgram* ScriptExecuteLoop(const ScriptLoop& loop, ScriptThread& thread);

// The object on whose behalf scripts act (the console sets it); an object of type code 9901
// (the Engine) also becomes the script engine object.
void SetScriptCurrentObject(zObject* object);
zObject* GetScriptCurrentObject();
zObject* GetScriptEngineObject();
// Forgets an object that is going away wherever the two globals above hold it.
void ForgetScriptObject(zObject* object);

// The return-value register shared by every thread: a return statement stores into it and the
// call of a script's own function reads it.
inline ScriptValue& ScriptReturnRegister() {
  static ScriptValue reg;
  return reg;
}

// A script number as an integer: truncated toward zero, clamped to the 32-bit range, NaN 0.
std::int32_t ScriptNumberToInt(double number);
