// Loading a mission: its file's head and objective blocks, and the conversations of the file
// "conversations\" + the part of the mission name after the first "." + ".ini".
#pragma once

class Engine;

// Prints "Loading mission " and the name, then for each block of the mission's file in order:
// a "head" block prints "Description: " and its description, an "objective" block becomes an
// objective (a top-level one joins the Engine's list). Then the mission's conversations are
// read, each begun once all its branches and lines are in, and appended to the Engine's list.
// False when the mission file gives no block.
bool LoadMission(Engine& engine, const char* missionName);
