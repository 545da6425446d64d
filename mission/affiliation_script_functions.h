// The script functions of affiliations: get_affiliation, get_affiliation_name,
// set_affiliation_enemy, set_affiliation_ally, affiliation_aware, set_affiliation and
// is_hostile.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterAffiliationScriptFunctions();
