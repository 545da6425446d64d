// The expression parser. There is no operator precedence: at most two top-level operators are
// located at a time and the text is split around the second one, every call is written with
// the keyword "call", variables start with "$", and any error ends the program (see
// ReportParseError). An expression is cut into tokens once; each level scans its own run of
// them.
#pragma once

#include "script/nodes.h"
#include "script/tokens.h"

void ParseExpression(ScriptExpression& node, const char* text);
// The same, for a run of tokens already cut.
void ParseExpressionTokens(ScriptExpression& node, TokenRun part);
// An operand holding no top-level operator: a variable, a call or a constant.
void ParsePrimitive(ScriptPrimitive& primitive, const char* text);
// A number, a quoted text, true / false or a named constant.
void ParseConstant(ScriptConstant& constant, const char* text);
// One "$" variable; its name is entered in the variable table of the script being compiled.
void ParseVariable(ScriptVariable& variable, const char* text);
// The text after the keyword "call": the function's name and its argument list.
void ParseFunctionCall(ScriptCall& call, const char* text);
