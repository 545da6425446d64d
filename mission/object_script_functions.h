// The script functions that find, name and measure objects and send messages and radio lines:
// the "msg_" names, notify, broadcast, chatter, open_object_by_name, get_object,
// get_object_name (get_name), get_object_fullname, open_speaker, get_speaker_fullname,
// get_object_hp, get_object_hp_proportional, set_damage_accumulate and destroy.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterObjectScriptFunctions();
