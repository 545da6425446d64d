// The script functions that reach the console and the global variables: exec,
// get_console_var, set_console_var, set_global and get_global.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterConsoleScriptFunctions();
