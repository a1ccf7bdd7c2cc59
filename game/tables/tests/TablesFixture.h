#pragma once

// The game's tables on their own: cooked definitions served from a temporary folder, the engine's
// callbacks first and every area's rows after them in every list, joined as the game's start-up joins
// them, without a game object (GameTablesFixture adds one). Everything is reset when a case ends.
#include "RowsTestSupport.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "tables/TavrinTables.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NSubroutineMgr.h"

class TablesFixture : public RowsFixture
{
protected:
	TablesFixture() : RowsFixture(TavrinTables::Lists()) {}
};
