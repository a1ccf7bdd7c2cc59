#pragma once

// Gives the logic the engine's words that drive components: adds the query and action rows of the physics and
// component layers to the tables' row fillers and installs the logic's component host (NLogicComponentHost: the tag
// look-up, the allegiance test and the built-in variables). Idempotent; the query table is filled on its first use,
// so this runs before any query.
void InstallDefaultVocabulary();
// Undoes InstallDefaultVocabulary and empties the query table, so a later install fills it anew.
void RemoveDefaultVocabulary();
