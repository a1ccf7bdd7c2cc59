/*
 * Answers the engine's requests for entities, components, verbs and questions from one shared set
 * of row tables. Each of the four entry points first calls TryJoin(), which fills those tables
 * from Lists() if they are still empty, and then passes the request to the matching RowTables
 * function, whose answer goes back unchanged. The one verb defined here reaches the session's
 * event entity through the game object.
 */
#include "tables/TavrinTables.h"

#include "app/NBaseGame.h"
#include "combat/CombatRows.h"
#include "crt/CrtRows.h"
#include "frontend/FrontendRows.h"
#include "objects/ObjectsRows.h"
#include "objects/SuccessionComponent.h"
#include "player/PlayerRows.h"
#include "procgen/ProcgenRows.h"
#include "sequences/SequencesRows.h"
#include "world/RowTables.h"
#include "world/ScriptArgs.h"
#include "world/WorldRows.h"

namespace
{
// The verbs that need the game itself.
class GameVerbs : public ScriptArgs
{
public:
	// Counts the event of argument 1 once on the session's event entity.
	static void Act_RecordEvent(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};

void GameVerbs::Act_RecordEvent(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (!HasArg(tokens, 1) || game == nullptr)
		return;
	// The lookup gives the address of the stored pointer, or null for a name it does not hold, so
	// it is tested before being read.
	NEntity** events = game->PersistentEntities(NHashedString("Session Event Entity", false));
	SuccessionComponent* succession = events != nullptr ? Resolve<SuccessionComponent>(*events) : nullptr;
	if (succession != nullptr)
		succession->AddEvent(HashedArg(tokens, 1), 1);
}

const ScriptVerbRow GameVerbRows[] = {
    {"recordevent", &GameVerbs::Act_RecordEvent},
};
} // namespace

std::span<const AreaRows> TavrinTables::Lists()
{
	// Built on the first call and kept until the program ends, so the returned span stays valid.
	static const AreaRows lists[] = {
	    WorldRows(),   ProcgenRows(),  CombatRows(),
	    ObjectsRows(), PlayerRows(),   SequencesRows(),
	    CrtRows(),     FrontendRows(), AreaRows{{}, {}, GameVerbRows, {}},
	};
	return lists;
}

void TavrinTables::TryJoin()
{
	// Emptiness is the only mark of having joined: after RowTables::Clear() the next request joins
	// everything again.
	if (!RowTables::IsEmpty())
		return;
	for (const AreaRows& rows : Lists())
		RowTables::Add(rows);
}

NEntity* TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString className)
{
	TavrinTables::TryJoin();
	return RowTables::CreateEntity(className);
}

NDefinedComponent* TavrinCreationCallbacks::ExtendedCreation(NEntity* entity, NHashedString tag)
{
	TavrinTables::TryJoin();
	return RowTables::CreateComponent(entity, tag);
}

bool TavrinActionCallbacks::ExtendedAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
                                           NHandle other)
{
	TavrinTables::TryJoin();
	return RowTables::RunVerb(verb, tokens, self, other);
}

bool TavrinQueryCallbacks::ExtendedQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens,
                                         NHandle self, NHandle other)
{
	TavrinTables::TryJoin();
	return RowTables::RunQuestion(result, verb, tokens, self, other);
}
