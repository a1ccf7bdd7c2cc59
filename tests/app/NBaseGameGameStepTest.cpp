// The base game's fixed game step and the clearing of its entity registries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/NBaseGame.h"
#include "components/FakeEntityFactoryHost.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "core/NTickableManager.h"
#include "data/NConfigFile.h"
#include "input/NControlConfig.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NTimedSubroutine.h"

namespace
{

// Shared log of destruction. An entity that goes through the factory leaves two entries,
// "factory:b" from the pre-destroy hook and then "b" from its destructor; a bare "b" alone would
// mean the factory was bypassed.
std::vector<std::string> gDestroyed;

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// Entities that log their destruction; the factory's pre-destroy hook logs too, so a test sees
// that they went through the factory.
class TaggedEntity : public NEntity
{
	// The type filters in ClearingByType match on these declared class names and their parent
	// links, so the second argument has to be the real direct base.
	NRTTI_DECLARE(TaggedEntity, NEntity)

public:
	explicit TaggedEntity(EEnforcement) : NEntity(EEnforcement_None) {}
	~TaggedEntity() override { gDestroyed.push_back(Tag); }
	std::string Tag;
};

class TaggedActor : public TaggedEntity
{
	NRTTI_DECLARE(TaggedActor, TaggedEntity)

public:
	explicit TaggedActor(EEnforcement) : TaggedEntity(EEnforcement_None) {}
};

class TaggedEnemy : public TaggedActor
{
	NRTTI_DECLARE(TaggedEnemy, TaggedActor)

public:
	explicit TaggedEnemy(EEnforcement) : TaggedActor(EEnforcement_None) {}
};

// Returns a raw pointer that the tests hand to one of the game's registries, whose clearing
// destroys it. With deletable false the entity has no NDeleteComponent and so cannot be flagged,
// only destroyed directly.
template <class T> TaggedEntity* Make(const char* tag, bool deletable = true)
{
	TaggedEntity* entity = new T(EEnforcement_None);
	entity->Tag = tag;
	if (deletable)
		entity->AddComponent<NDeleteComponent>();
	return entity;
}

// False has two meanings here: the entity has no delete component, or it has one that is not
// flagged.
bool Flagged(NEntity* entity)
{
	const NDeleteComponent* deleter = entity->GetComponent<NDeleteComponent>();
	return deleter != nullptr && deleter->Deleted;
}

// A fixed-step tickable that flags one entity for deletion during its tick.
class FlaggingTickable : public NTickableBase
{
public:
	// The target must carry an NDeleteComponent, because the tick uses the component without a
	// null check. A null target is allowed and makes the object a plain step recorder.
	explicit FlaggingTickable(NEntity* target) : NTickableBase(ETickGroup_GameFixed), Target(target) {}
	void Tick_CalcUpdate(float dt, unsigned char) override
	{
		Steps.push_back(dt);
		if (Target != nullptr)
			Target->GetComponent<NDeleteComponent>()->TryDelete(false);
		// Forgetting the target after the first tick matters: the entity is destroyed in that same
		// step, and a second update_game would otherwise reach through a dangling pointer.
		Target = nullptr;
	}
	void Tick_CommitUpdate(float, unsigned char) override {}
	NEntity* Target;
	std::vector<float> Steps;
};

class StepCountingSubroutine : public NTimedSubroutine
{
public:
	// Logs the time it was handed, then lets the base class run, which is what advances
	// elapsedTime.
	bool Update(float time, float dt) override
	{
		Times.push_back(time);
		return NTimedSubroutine::Update(time, dt);
	}
	std::vector<float> Times;
};

class DebugCameraGame : public NBaseGame
{
public:
	bool GameWantsDebugCameraMovement() override { return bWants; }
	void DoDebugCameraMovement() override { ++Moves; }
	bool bWants = false;
	int Moves = 0;
};

class GameStepTest : public testing::Test
{
protected:
	void SetUp() override
	{
		NConfigFile::DestroyInstance();
		gDestroyed.clear();
		// The cast relies on the tests putting only TaggedEntity types into the registries. The
		// hook runs before the destructor, so Tag is still readable.
		Factory.PreDestroy = [](NEntity* entity, bool)
		{ gDestroyed.push_back("factory:" + static_cast<TaggedEntity*>(entity)->Tag); };
		Game = new DebugCameraGame();
	}
	void TearDown() override
	{
		// Both registries are emptied while the game still exists and Factory, a fixture member,
		// is still alive to run the hook. False destroys at once, so entities without a delete
		// component go too.
		Game->ClearDynamicEntities(false);
		Game->ClearPersistentEntities(false);
		delete Game;
		NSubroutineMgr::DestroyInstance();
		NTickableManager::DestroyInstance();
		NControlConfig::DestroyInstance();
		NConfigFile::DestroyInstance();
	}

	// The tags of the dynamic entities in list order ("null" for a null entry).
	std::vector<std::string> Dynamic() const
	{
		std::vector<std::string> tags;
		for (uint32_t i = 0; i < Game->DynamicEntities.Count; ++i)
		{
			NEntity* e = Game->DynamicEntities.Data[i];
			tags.push_back(e != nullptr ? static_cast<TaggedEntity*>(e)->Tag : "null");
		}
		return tags;
	}
	// Fills the dynamic list: an actor, an enemy (derived from actor), a plain entity and one
	// without a delete component.
	void Spawn()
	{
		Game->DynamicEntities.push(Make<TaggedActor>("actor"));
		Game->DynamicEntities.push(Make<TaggedEnemy>("enemy"));
		Game->DynamicEntities.push(Make<TaggedEntity>("prop"));
		Game->DynamicEntities.push(Make<TaggedActor>("undeletable", false));
	}

	componenttest::FakeEntityFactoryHost Factory;
	DebugCameraGame* Game = nullptr;
};

} // namespace

TEST_F(GameStepTest, StepDestroysEveryFlaggedDynamicEntity)
{
	// b and c are flagged one after the other; d is flagged by a tickable during this very step.
	for (const char* tag : {"a", "b", "c", "d"})
		Game->DynamicEntities.push(Make<TaggedEntity>(tag));
	Game->DynamicEntities.push(nullptr);
	Game->DynamicEntities.push(Make<TaggedEntity>("e", false));
	// The two flagged entries are neighbours on purpose. Removing b at index 1 moves c from index
	// 2 to 1, so a sweep that stepped on to index 2 after the removal would miss c.
	Game->DynamicEntities.Data[1]->GetComponent<NDeleteComponent>()->TryDelete(false);
	Game->DynamicEntities.Data[2]->GetComponent<NDeleteComponent>()->TryDelete(false);
	FlaggingTickable tickable(Game->DynamicEntities.Data[3]);
	StepCountingSubroutine* subroutine = new StepCountingSubroutine();
	NSubroutineMgr::GetInstance()->RunSubroutine(subroutine, N("stepper"), -1);

	// update_game is called directly, so the step and the time are set by hand. Both values are
	// exact in binary, which lets the checks below compare floats for equality.
	Game->FixedStep = 0.25f;
	Game->GameTime = 1.25f;
	Game->update_game();

	// That d is gone already shows that the sweep comes after the fixed-step tick within one
	// update_game.
	EXPECT_EQ(Dynamic(), (std::vector<std::string>{"a", "null", "e"}));
	EXPECT_EQ(gDestroyed, (std::vector<std::string>{"factory:b", "b", "factory:c", "c", "factory:d", "d"}))
	    << "destroyed through the factory, in list order";
	EXPECT_EQ(tickable.Steps, (std::vector<float>{0.25f})) << "the fixed-step tickables tick with the step";
	EXPECT_EQ(subroutine->Times, (std::vector<float>{1.25f})) << "the subroutines run with the game time";
	EXPECT_EQ(subroutine->elapsedTime, 0.25f);
	EXPECT_EQ(Game->Moves, 0) << "no debug camera unless the game wants it";
	Game->bWants = true;
	Game->update_game();
	EXPECT_EQ(Game->Moves, 1);
}

TEST_F(GameStepTest, ClearingByType)
{
	struct Case
	{
		const char* name;
		std::vector<const char*> types;
		bool ofType;
		std::vector<std::string> left;
	};
	// A type matches if any listed name is the entity's class or one of its bases; unknown names
	// match nothing. With "Unknown", "TaggedEnemy" and "NEntity", the last covers all four
	// entities, including the one without a delete component.
	const Case cases[] = {
	    {"of no type clears nothing", {}, true, {"actor", "enemy", "prop", "undeletable"}},
	    {"not of no type clears everything", {}, false, {}},
	    {"a base class clears its derived classes", {"TaggedActor"}, true, {"prop"}},
	    {"not of a base class", {"TaggedActor"}, false, {"actor", "enemy", "undeletable"}},
	    {"any of several", {"Unknown", "TaggedEnemy", "NEntity"}, true, {}},
	    {"none of several", {"TaggedEnemy", "Unknown"}, false, {"enemy"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		NUtilVector<NHashedString> types;
		for (const char* t : c.types)
			types.push(N(t));
		Spawn();
		Game->DynamicEntities.insert(nullptr, 0);
		// The null entry is passed over and stays.
		std::vector<std::string> expected = {"null"};
		expected.insert(expected.end(), c.left.begin(), c.left.end());
		if (c.ofType)
			Game->ClearDynamicEntitiesOfType(types, false);
		else
			Game->ClearDynamicEntitiesNotOfType(types, false);
		EXPECT_EQ(Dynamic(), expected);
		// Empties the list, the null entry included, so that the next case starts from its own
		// five entries.
		Game->ClearDynamicEntities(false);
	}
}

TEST_F(GameStepTest, ClearingThroughTheDeleteComponentOnlyFlags)
{
	Spawn();
	NUtilVector<NHashedString> types;
	types.push(N("TaggedActor"));
	// "undeletable" is a TaggedActor and matches the filter, but has no component to flag, so it
	// outlives the next step.
	Game->ClearDynamicEntitiesOfType(types, true);
	EXPECT_EQ(Dynamic(), (std::vector<std::string>{"actor", "enemy", "prop", "undeletable"})) << "nothing leaves now";
	EXPECT_TRUE(Flagged(Game->DynamicEntities.Data[0]));
	EXPECT_TRUE(Flagged(Game->DynamicEntities.Data[1]));
	EXPECT_FALSE(Flagged(Game->DynamicEntities.Data[2]));
	EXPECT_TRUE(gDestroyed.empty());
	Game->update_game();
	EXPECT_EQ(Dynamic(), (std::vector<std::string>{"prop", "undeletable"})) << "the next step destroys them";

	// The list is now prop, undeletable, null. Flagging has to pass over the null, and the
	// following step removes only prop.
	Game->DynamicEntities.push(nullptr);
	Game->ClearDynamicEntities(true);
	Game->update_game();
	EXPECT_EQ(Dynamic(), (std::vector<std::string>{"undeletable", "null"}))
	    << "an entity without a delete component stays";
	Game->ClearDynamicEntities(false);
	EXPECT_EQ(Game->DynamicEntities.Count, 0u);
	EXPECT_EQ(gDestroyed.back(), "undeletable");
}

TEST_F(GameStepTest, PersistentEntitiesAreOnlyFlaggedThroughTheDeleteComponent)
{
	Game->PersistentEntities[N("Depth Backdrop")] = Make<TaggedEntity>("backdrop");
	Game->PersistentEntities[N("Hud")] = Make<TaggedEntity>("hud");
	// A key with a null value: flagging must skip it, while the direct clear below must still drop
	// the key, taking the count from 3 to 0.
	Game->PersistentEntities[N("Empty")] = nullptr;
	Game->ClearPersistentEntities(true);
	Game->update_game();
	EXPECT_TRUE(gDestroyed.empty()) << "the step only sweeps the dynamic entities";
	EXPECT_EQ(Game->PersistentEntities.Count, 3u);
	// The call operator yields a pointer to the stored value, so the dereference needs the key to
	// be present, as the count of 3 has just confirmed.
	EXPECT_TRUE(Flagged(*Game->PersistentEntities(N("Hud"))));

	Game->ClearPersistentEntities(false);
	EXPECT_EQ(Game->PersistentEntities.Count, 0u);
	// Sorting a copy keeps the check independent of the order in which the map is walked; it
	// proves which entries were logged, not their sequence.
	std::vector<std::string> destroyed = gDestroyed;
	std::sort(destroyed.begin(), destroyed.end());
	EXPECT_EQ(destroyed, (std::vector<std::string>{"backdrop", "factory:backdrop", "factory:hud", "hud"}));
}
