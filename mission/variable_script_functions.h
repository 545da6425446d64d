// The script functions of numbers and variables: floor, random, ini_get, set_local and
// get_local.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterVariableScriptFunctions();
