// The broadcast of an event to the mission's objectives. Game code first sets the event's
// campaign variables (Engine::SetWorldSimNumber / SetWorldSimSymbol), then broadcasts its name
// now (Engine::SendObjectiveEvent) or after a delay (Engine::AddTimer).
#pragma once

class Engine;

// Fires the event on every objective of the Engine's list that is open and neither completed
// nor failed, in list order. Handlers may add or remove objectives meanwhile: the list is
// walked by index with its length read again at each step, and each objective's flags are read
// when the walk reaches it.
void BroadcastObjectiveEvent(Engine& engine, const char* event);
