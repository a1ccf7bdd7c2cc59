#pragma once

#include "core/NString.h"

// The steps every end of a run shares, in the order the cards take them: the result recorded on the
// session event entity, the live data reduced to the persistent package and written, the game back at
// the title. Main thread only.
namespace RunEnd
{
// The package of the session event entity: the one that outlives a run.
constexpr unsigned int PersistentPackageGUID = 0x80000007u;
// The data set the save-slot summaries read.
constexpr const char* PersistentSetName = "set_persistent_metadata";

// Records a won or lost run on the session event entity and saves that entity into the live data set;
// nothing without the entity. The one place where the end of a run (a card's, or an abandoned run's)
// reaches the run's progression.
void RecordResult(bool won);
// Drops every live package but the persistent one, copies the live set over "set_persistent_metadata"
// and writes "defaultsave" of the game's current profile.
void KeepPersistentPackageAndSave();
// The game reset (its player, pending entities and world gone), every menu closed and a new title
// menu opened at its start prompt.
void ReturnToTitle();
// A run whose level the generator refused: why is logged, the game goes back to the title
// (ReturnToTitle) and a message box over it says why.
void ReturnToTitleRefused(const NString& why);
} // namespace RunEnd
