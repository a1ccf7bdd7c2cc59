/*
 * Runs a small real game for actor tests and records what happens in one ordered log. Construction
 * empties the engine's callback tables and singletons, then registers the default callbacks beside
 * a test actor class and a "rec" action. Tests add definitions, build entities from them and
 * advance the clock with Step, while ticks, actions and checkpoints append lines. Destruction
 * removes entities first and the engine state they were built on afterwards.
 */
#include "ActorTestGame.h"

#include <gtest/gtest.h>

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NTickableManager.h"
#include "data/NConfigFile.h"
#include "data/NStreamMgr.h"
#include "entity/NComponentParking.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "input/NControlConfig.h"
#include "physics/NCollisionSpace.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NSubroutineMgr.h"
#include "support/TestSupport.h"

namespace actortest
{

namespace
{
// Shared by free functions and actors that hold no game pointer. Only the constructor empties it,
// so the lines can still be read after a game is destroyed.
std::vector<std::string> gLog;

NEntity* TestEntityCreation(NHashedString className)
{
	if (className == ActorTestGame::TestActor::StaticGetClassName())
		return new ActorTestGame::TestActor(EEnforcement_None);
	return nullptr;
}

// "rec <text>": the words after the verb, joined by one blank, into the log.
bool RecAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	// Any other verb returns false with nothing logged.
	static const NHashedString Rec("rec", false);
	if (!(verb == Rec))
		return false;
	std::string line;
	// Token 0 is skipped: "rec door open" logs "door open", and a bare "rec" logs an empty line.
	for (uint32_t i = 1; i < tokens.Count; ++i)
	{
		if (i > 1)
			line += ' ';
		line += tokens.Data[i].getString();
	}
	ActorTestGame::Record(line);
	return true;
}

// These tables are static and outlive a game, so they are emptied at both ends of its life to keep
// one test's callbacks out of the next.
void ClearTables()
{
	NEntityFactory::EntityCreationCallbacks.clear();
	NDefinitionApplicator::CreationCallbacks.clear();
	NLogicApplicator::ActionCallbacks.clear();
	NLogicApplicator::QueryCallbacks.clear();
	NDefaultActionCallbacks::TagMap.clear();
	NDefaultQueryCallbacks::TagMap.clear();
}

void DestroySingletons()
{
	NSerialResource::DestroyInstance();
	NSubroutineMgr::DestroyInstance();
	NTickableManager::DestroyInstance();
	NControlConfig::DestroyInstance();
	NConfigFile::DestroyInstance();
}
} // namespace

// The argument is ignored; the base gets EEnforcement_None whatever the caller passes.
ActorTestGame::TestActor::TestActor(EEnforcement) : NActorEntity(EEnforcement_None) {}

// to_string prints the mask as a number, not a character: mask 2 on an actor named "door" gives
// "door calc 2".
void ActorTestGame::TestActor::Tick_CalcUpdate(float, unsigned char mask)
{
	if (bLogTicks)
		Record(Name + " calc " + std::to_string(mask));
}

void ActorTestGame::TestActor::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if (bLogTicks)
		Record(Name + " commit " + std::to_string(mask));
	// Runs even with tick logging off, and after the commit line, so whatever the hook records
	// follows it.
	if (OnCommit)
		OnCommit(*this, dt, mask);
}

bool ActorTestGame::TestActor::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                        NShaderParamInformant* informant)
{
	// The qualified name calls that class's version directly instead of dispatching back to this
	// override.
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}

ActorTestGame::ActorTestGame()
{
	gLog.clear();
	// Clearing has to precede the registrations below, which it would otherwise wipe out.
	DestroySingletons();
	ClearTables();
	NStreamMgr::GetInstance()->AddSourceFolder(FixtureFolder());
	NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
	NEntityFactory::AddEntityCreationCallback(&TestEntityCreation);
	NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
	NLogicApplicator::AddActionCallback(&RecAction);
	NLogicApplicator::AddQueryCallback(&NDefaultQueryCallbacks::DefaultQuery);
	InstallEngineHooks();
}

ActorTestGame::~ActorTestGame()
{
	// Entities go while hooks, callbacks and singletons still exist; the collision space goes
	// last.
	DestroyAllEntities();
	RemoveEngineHooks();
	ClearTables();
	DestroySingletons();
	NCollisionSpace::DestroyInstance();
}

void ActorTestGame::RegisterConfigVars()
{
	SetDesktopSize(1280, 720);
	// Set before the variables are registered, and not switched back here.
	NConfigFile::GetInstance()->ToggleSuppressCallbacks(true);
	registerConfigVars();
}

ActorTestGame* ActorTestGame::Get()
{
	// The cast is unchecked, so call this only while the current game is an ActorTestGame.
	return static_cast<ActorTestGame*>(NBaseGame::GetInstance());
}

void ActorTestGame::SetClocks(float gameTime, float fixedStep)
{
	GameTime = gameTime;
	FixedStep = fixedStep;
}

void ActorTestGame::SetFixedGameStep(float step)
{
	FixedGameStep = step;
}

void ActorTestGame::Step(int count)
{
	for (int i = 0; i < count; ++i)
	{
		// The count runs on across calls. The log line and the clock come before the update, so a
		// step's own records follow its "step" line, and from time 10 with a step of 0.5 the first
		// update starts at 10.5.
		++StepsRun;
		Record("step " + std::to_string(StepsRun));
		GameTime += FixedStep;
		update_game();
	}
}

std::vector<std::string>& ActorTestGame::Log()
{
	return gLog;
}

void ActorTestGame::Record(const std::string& line)
{
	gLog.push_back(line);
}

void ActorTestGame::GameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& hint)
{
	// The log gets only the hint; both handles are kept in Checkpoints.
	Record(std::string("checkpoint ") + hint.getString());
	Checkpoints.push_back({checkpoint, other, hint.getString()});
}

void ActorTestGame::AddDefinition(const std::string& name, const std::string& xml)
{
	Defs.Add(name, xml);
}

NEntity* ActorTestGame::Build(std::initializer_list<const char*> definitions, uint32_t guid, bool dynamic)
{
	NUtilVector<NHashedString> names;
	for (const char* definition : definitions)
	{
		// A name without a dot gets the extension, so "RoomFloor" becomes "RoomFloor.ndd"; one
		// with a dot is used as it stands.
		std::string name = definition;
		if (name.find('.') == std::string::npos)
			name += ".ndd";
		names.push(NHashedString(name.c_str(), false));
	}
	NEntity* entity = NEntityFactory::BuildEntity<NEntity>(names, NHandle(), guid);
	// A failed build returns null and is not listed.
	if (entity != nullptr && dynamic)
		DynamicEntities.push(entity);
	return entity;
}

void ActorTestGame::BuildRoom()
{
	for (const char* piece : {"RoomFloor", "RoomWallLeft", "RoomWallRight"})
	{
		NEntity* entity = Build({piece});
		// EXPECT does not stop the loop, so a failed piece is stored as null and the floor, left,
		// right order holds.
		EXPECT_NE(entity, nullptr) << "the fixture " << piece << " builds";
		Room.push_back(entity);
	}
}

void ActorTestGame::DestroyAllEntities()
{
	ClearDynamicEntities(false);
	ClearPersistentEntities(false);
	// Takes a fresh iterator on each pass because destroying an entity changes the map being
	// walked.
	while (NEntityFactory::AllEntities.Count > 0)
	{
		NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities);
		NEntityFactory::DestroyEntity(it.GetKey());
	}
	NComponentParking::DeleteParked();
	Room.clear();
}

NDefFileNode ActorTestGame::SavedBlock(uint32_t guid, const char* tag)
{
	bool bFound = false;
	const NSerialDataPackage& package = NSerialResource::GetInstance()->GetSerialData(guid, &bFound, gNullStr);
	// Returns a node of its own rather than a reference into the package.
	NDefFileNode copy;
	copy = package.TopNode.GetChildByName(NHashedString(tag, false));
	return copy;
}

std::string ActorTestGame::EZValue(const NDefFileNode& block, const char* key)
{
	const NDefFileNode& ez = block.GetChildByName(NHashedString("EZNode", false));
	const NString* value = ez.KeyValues(NHashedString(key, false));
	// A missing key and an empty value both give "".
	return value != nullptr ? value->getString() : "";
}

const char* ActorTestGame::FixtureFolder()
{
	// Static, so the returned pointer stays valid after the call.
	static const std::string folder = testsupport::BuildPath("tests/app/actors/fixtures");
	return folder.c_str();
}

} // namespace actortest
