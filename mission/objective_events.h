// The broadcast of an event to the mission's objectives. Game code first sets the event's
// campaign variables (Engine::SetWorldSimNumber / SetWorldSimSymbol), then broadcasts its name
// now (Engine::SendObjectiveEvent) or after a delay (Engine::AddTimer).
#pragma once

class Engine;

// Fires the event on every objective of the Engine's list that is open and neither completed
// nor failed, in list order. Handlers may add or remove objectives meanwhile: the event goes to
// the objectives listed when it was sent that are still listed when the walk reaches them, and
// each objective's flags are read then. An event sent while 16 broadcasts are under way (a script
// that sends the event it handles) is not sent: a red console line says so.
void BroadcastObjectiveEvent(Engine& engine, const char* event);
