// The script functions of sounds, scenes and global scripts: cutscene_event, start_global and
// play_sound.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterSoundControlScriptFunctions();
