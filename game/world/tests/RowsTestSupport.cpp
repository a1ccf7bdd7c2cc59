/*
 * Swaps the contents of the engine's static callback lists around a test case. RegisterRows drops
 * the saved resources, clears the row tables and lists, loads the given areas, then puts one
 * engine callback and one row-table callback in each list. UnregisterRows ends the subroutines and
 * clears the same state, so rows registered for one case do not reach the next.
 */
#include "RowsTestSupport.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NSubroutineMgr.h"

namespace
{
// Run before registering as well, so a second RegisterRows call does not leave doubled callbacks.
void ClearLists()
{
	RowTables::Clear();
	NEntityFactory::EntityCreationCallbacks.clear();
	NDefinitionApplicator::CreationCallbacks.clear();
	NLogicApplicator::ActionCallbacks.clear();
	NLogicApplicator::QueryCallbacks.clear();
}
} // namespace

void rowstest::RegisterRows(std::span<const AreaRows> areas)
{
	NSerialResource::DestroyInstance();
	ClearLists();
	for (const AreaRows& area : areas)
		RowTables::Add(area);
	NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
	NEntityFactory::AddEntityCreationCallback(&RowTables::CreateEntity);
	NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
	NDefinitionApplicator::AddCreationCallback(&RowTables::CreateComponent);
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
	NLogicApplicator::AddActionCallback(&RowTables::RunVerb);
	NLogicApplicator::AddQueryCallback(&NDefaultQueryCallbacks::DefaultQuery);
	NLogicApplicator::AddQueryCallback(&RowTables::RunQuestion);
}

void rowstest::UnregisterRows()
{
	NSubroutineMgr::DestroyInstance();
	ClearLists();
	NSerialResource::DestroyInstance();
}
