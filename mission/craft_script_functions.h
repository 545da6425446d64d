// The script functions of crafts: launch_craft, get_ship_shield_hp,
// get_ship_shield_proportional, get_hostile_target, get_friendly_target, get_any_target,
// craft_aware, alert, dealert, set_event_handler, trigger_event and get_phrase.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterCraftScriptFunctions();
