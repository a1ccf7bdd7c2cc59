/*
 * Feeds the engine's logic words to NLogicCore as text, the way cooked data would, and checks what
 * they do to the components of real entities. The fixture registers the engine's callbacks and
 * then the game's recorder, Build turns an XML string into a factory-made entity, and Act or
 * Measure runs one verb or reads one variable on it. Several tests walk a table of cases over a
 * single entity, so state carries from row to row unless the loop resets it. The player, proxy and
 * world that the words can refer to come from file-scope handles answered through the host hooks.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "FactoryTestSupport.h"
#include "components/NAIComponent.h"
#include "components/NDefaultVocabulary.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NFrobComponent.h"
#include "components/NHealthComponent.h"
#include "components/NPickupComponent.h"
#include "entity/EntityTestSupport.h"
#include "entity/FakeLogicHost.h"
#include "entity/GenericData.h"
#include "entity/GenericDataValues.h"
#include "entity/NComponentParking.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NShadowComponent.h"
#include "presentation/NSpriteComponent.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

namespace
{

// The hooks below are plain functions without a context argument, so what they answer has to live
// at file scope. SetUp and TearDown both reset these handles, which keeps one test's entities from
// being named in the next.
NHandle gPlayer;
NHandle gProxy;
NHandle gWorld;
std::vector<std::string> gGameVerbs;

NHandle PlayerHook()
{
	return gPlayer;
}
NHandle ProxyHook()
{
	return gProxy;
}
NHandle WorldHook()
{
	return gWorld;
}

// The game's table, asked after the engine's: records every verb that reaches it.
bool GameAction(const NHashedString&, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	// Only the first token, the verb itself, is kept. A verb that the engine's table claimed must
	// not show up here.
	gGameVerbs.push_back(tokens.Data[0].getString());
	return true;
}

// BuildEntity takes a list of definition names; this wraps a single one.
NUtilVector<NHashedString> One(const std::string& name)
{
	NUtilVector<NHashedString> list;
	list.push(NHashedString(name.c_str(), false));
	return list;
}

// A spatial block at (x, y).
std::string At(float x, float y = 0.0f)
{
	// std::to_string writes floats in fixed notation, so At(10) gives X="10.000000" and
	// Y="0.000000".
	return "<Spatial><Position><Vector X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) +
	       "\"/></Position></Spatial>";
}

// A collision block with one box of half width 1 under the filter (hex), blocking.
std::string Box(const char* filter)
{
	// The extents are half widths measured from the entity's position: a box on an entity at x 129
	// reaches from 128 to 130. The distances expected in SweptVariables rest on this.
	return std::string("<Collision Blocker=\"True\"><Primitive Name=\"Body\" Type=\"Box\" Default=\"True\" Filter=\"") +
	       filter + "\"><Extents><Vector X=\"1\" Y=\"1\"/></Extents></Primitive></Collision>";
}

// Entities built by the factory from cooked definitions, the engine's vocabulary installed, the game's
// action table after the engine's, and a game naming a player, a player proxy and a world.
class NLogicVocabularyTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The serial resources and the factory's callback list are static and outlive a test, so
		// both are emptied before anything is registered. Without the clear, the default callback
		// could be in the list twice.
		NSerialResource::DestroyInstance();
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		// The engine's table is registered before the game's because the tables are asked in that
		// order. Swapping these two lines would let GameAction claim the engine's verbs and break
		// the tests that expect gGameVerbs to stay empty.
		NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
		NLogicApplicator::AddActionCallback(&GameAction);
		NLogicApplicator::AddQueryCallback(&NDefaultQueryCallbacks::DefaultQuery);
		InstallDefaultVocabulary();
		Host.Player = &PlayerHook;
		Host.Proxy = &ProxyHook;
		Host.World = &WorldHook;
		gPlayer = gProxy = gWorld = NHandle();
		gGameVerbs.clear();
	}
	void TearDown() override
	{
		// Entities go first, while the vocabulary and the collision space they were built with
		// still exist. Parked components are deleted next, and the shared tables and singletons
		// are torn down last.
		for (NEntity* entity : Built)
			NEntityFactory::DestroyEntity(entity);
		NComponentParking::DeleteParked();
		gPlayer = gProxy = gWorld = NHandle();
		RemoveDefaultVocabulary();
		NEntityFactory::EntityCreationCallbacks.clear();
		NSerialResource::DestroyInstance();
		NCollisionSpace::DestroyInstance();
	}
	// Registers the XML under the name, with the class line put in front, then builds an entity
	// from that one definition and notes it for TearDown. A failed build is only a non-fatal
	// failure here and returns null, so callers assert on the result before using it.
	NEntity* Build(const std::string& name, const std::string& xml)
	{
		Defs.Add(name, "<Class Name=\"NPlainEntity\"/>" + xml);
		NEntity* entity = NEntityFactory::BuildEntity<NEntity>(One(name), NHandle(), 0xFFFFFFFFu);
		EXPECT_NE(entity, nullptr) << name;
		if (entity != nullptr)
			Built.push_back(entity);
		return entity;
	}
	// Runs one action line. A null self or other is passed as an empty handle, which is how the
	// tests express an event without that side.
	static void Act(const char* text, NEntity* self, NEntity* other = nullptr)
	{
		NLogicCore::Action(NString(text), self != nullptr ? GetHandle(self) : NHandle(),
		                   other != nullptr ? GetHandle(other) : NHandle());
	}
	// The start value is both input and output: the lookup writes into the copy only when it can
	// measure the token. Starting from Int 7 therefore shows an unmeasured variable, as the 7
	// comes back unchanged, while a measured one replaces it.
	static GenericData Measure(const char* token, NEntity* self, GenericData start = GenericData())
	{
		NLogicCore::GetDataFromLiteralOrVariable(self != nullptr ? GetHandle(self) : NHandle(), NHandle(),
		                                         NString(token), start);
		return start;
	}

	entitytest::LogicTables Tables;
	entitytest::CookedDefs Defs;
	logictest::FakeLogicHost Host;
	// Filled by Build and destroyed in TearDown, so a test must not destroy these entities itself.
	// It needs no clearing, since gtest makes a new fixture object for each test.
	std::vector<NEntity*> Built;
};

} // namespace

TEST_F(NLogicVocabularyTest, SwitchVerbsTakeEnableAndDisableOnly)
{
	NEntity* lamp = Build("Lamp.ndd", At(0) + Box("2") + "<Frob/><Tag><Tag Name=\"Lamp\"/></Tag>");
	ASSERT_NE(lamp, nullptr);
	NRenderableComponent* renderables = lamp->GetComponent<NRenderableComponent>();
	NCollisionInterface* body = lamp->GetComponent<NCollisionComponent>()->GetPrimitiveByName(NHashedString("Body"));
	NFrobComponent* frob = lamp->GetComponent<NFrobComponent>();
	ASSERT_NE(renderables, nullptr);
	ASSERT_NE(body, nullptr);
	ASSERT_NE(frob, nullptr);

	struct Case
	{
		const char* text;
		bool visible;
		bool collides;
		bool frobbable;
	};
	// The rows run in order on the same lamp, and each lists the full state after it. Visibility
	// goes false in the first row and stays so through "on", a missing switch word and an unknown
	// tag, until "render Lamp ENABLE" restores it. That row also shows that a tag can stand in for
	// "self" and that case does not matter.
	const Case cases[] = {
	    {"render self disable", false, true, true}, {"render self on", false, true, true},
	    {"render self", false, true, true},         {"render nosuchtag enable", false, true, true},
	    {"render Lamp ENABLE", true, true, true},   {"collision self disable", true, false, true},
	    {"collision self off", true, false, true},  {"collision self Enable", true, true, true},
	    {"frob self disable", true, true, false},   {"frob", true, true, false},
	    {"frob self yes", true, true, false},       {"frob Lamp enable", true, true, true},
	};
	for (const Case& c : cases)
	{
		Act(c.text, lamp);
		EXPECT_EQ(renderables->bPreservedVis, c.visible) << c.text;
		EXPECT_EQ(body->GetCollision(), c.collides) << c.text;
		EXPECT_EQ(frob->bFrobbable, c.frobbable) << c.text;
	}
}

TEST_F(NLogicVocabularyTest, PhysicsVerbs)
{
	NEntity* hero = Build("Hero.ndd", At(0) + "<Physics/>");
	NEntity* crate = Build("Crate.ndd", At(10) + "<Physics/><Shadow/>");
	ASSERT_NE(hero, nullptr);
	ASSERT_NE(crate, nullptr);
	NPhysicsComponent* heroPhysics = hero->GetComponent<NPhysicsComponent>();
	NPhysicsComponent* cratePhysics = crate->GetComponent<NPhysicsComponent>();
	ASSERT_NE(heroPhysics, nullptr);
	ASSERT_NE(cratePhysics, nullptr);

	// "rejump" grants the other side of the event a jump, never self.
	Act("rejump", crate, hero);
	EXPECT_TRUE(heroPhysics->bAllowRejump) << "other's physics";
	EXPECT_FALSE(cratePhysics->bAllowRejump) << "self's physics is not touched";
	// Without another entity there is nobody to grant the jump to; the verb just has to return.
	Act("rejump", hero, nullptr);

	// "initphysics" sets up the loose constants: foot speed 0, one jump of 32, rise 0.3, short 1, effects 0.
	cratePhysics->MyConstants.FootSpeed = 5.0f;
	// Foot speed and jump time are first set to values unlike the ones the verb writes. The bare
	// verb can then be seen to leave the 5 alone, and the form with "self" to overwrite both.
	cratePhysics->MyConstants.JumpTime = 9.0f;
	Act("initphysics", crate);
	EXPECT_FLOAT_EQ(cratePhysics->MyConstants.FootSpeed, 5.0f) << "no entity token: nothing";
	Act("initphysics self", crate);
	EXPECT_FLOAT_EQ(cratePhysics->MyConstants.FootSpeed, 0.0f);
	// Fatal on failure, because the next line reads element 0.
	ASSERT_EQ(cratePhysics->MyConstants.JumpHeights.Count, 1u);
	EXPECT_FLOAT_EQ(cratePhysics->MyConstants.JumpHeights.Data[0], 32.0f);
	EXPECT_FLOAT_EQ(cratePhysics->MyConstants.JumpTime, 0.3f);
	EXPECT_FLOAT_EQ(cratePhysics->MyConstants.ShortJumpScalar, 1.0f);
	EXPECT_FLOAT_EQ(cratePhysics->MyConstants.EffectsThreshold, 0.0f);

	// "setphysconsts": the named set, the set of the empty name without one, nothing without an entity.
	Act("setphysconsts self Heavy", crate);
	EXPECT_EQ(cratePhysics->LiveSetName, NHashedString("Heavy"));
	Act("setphysconsts", crate);
	EXPECT_EQ(cratePhysics->LiveSetName, NHashedString("Heavy")) << "too short: nothing";
	Act("setphysconsts self", crate);
	EXPECT_EQ(cratePhysics->LiveSetName, gNullStr) << "the set of the empty name";

	// "rest": a contact with a primitive lacking bit 0x80 does nothing; with it (or with an entity) the
	// physics stops and the shadow freezes.
	NShadowComponent* shadow = crate->GetComponent<NShadowComponent>();
	ASSERT_NE(shadow, nullptr);
	// A primitive has a handle of its own, so it can be the other side of an event directly,
	// without an entity around it.
	NCollisionBox floor(EEnforcement_None);
	floor.SetCollisionFilterType(0x2);
	NLogicCore::Action(NString("rest"), GetHandle(crate), GetHandle(&floor));
	EXPECT_FALSE(cratePhysics->bPhysicsDisabled) << "not a resting surface";
	EXPECT_FALSE(shadow->bStatic);
	// 0x82 is the earlier 0x2 plus 0x80, so the added bit is the sole difference between the
	// contact that does nothing and the one that rests the crate.
	floor.SetCollisionFilterType(0x82);
	NLogicCore::Action(NString("rest"), GetHandle(crate), GetHandle(&floor));
	EXPECT_TRUE(cratePhysics->bPhysicsDisabled);
	EXPECT_TRUE(shadow->bStatic);
	// The hero was built without a shadow, so this also shows that the verb stops the physics when
	// there is no shadow to freeze.
	Act("rest", hero, crate);
	EXPECT_TRUE(heroPhysics->bPhysicsDisabled) << "an entity as other is no primitive: rest";

	// "zeromovement" stops self where it stands.
	NSpatialComponent* spatial = hero->GetComponent<NSpatialComponent>();
	// Velocity, acceleration and previous position all start away from their expected end values.
	// The previous x of -5 must become the current 0, which shows that the verb writes the
	// previous state too and does not merely clear the motion.
	spatial->Game_Curr.Velocity = NVec3(3.0f, 4.0f, 0.0f);
	spatial->Game_Curr.Acceleration = NVec3(0.0f, -9.0f, 0.0f);
	spatial->Game_Prev.Position = NVec3(-5.0f, 0.0f, 0.0f);
	Act("zeromovement", hero);
	EXPECT_FLOAT_EQ(spatial->Game_Curr.Velocity.length(), 0.0f);
	EXPECT_FLOAT_EQ(spatial->Game_Curr.Acceleration.length(), 0.0f);
	EXPECT_FLOAT_EQ(spatial->Game_Prev.Position.x, spatial->Game_Curr.Position.x) << "the previous state is placed";
}

TEST_F(NLogicVocabularyTest, SetPalSetsOneNameAndLooksTheColoursUp)
{
	NEntity* imp = Build("Imp.ndd", "<Sprite/>");
	ASSERT_NE(imp, nullptr);
	NSpriteComponent* sprite = imp->GetComponent<NSpriteComponent>();
	ASSERT_NE(sprite, nullptr);
	// Both starting names are kept: the first to show that a verb left it alone, the second to
	// show at the end that "Red" came from the verb and was not there from the start.
	const NHashedString own = sprite->MySubpaletteName;
	const NHashedString none = sprite->MySubpaletteOverrideName;

	Act("setpal", imp);
	EXPECT_EQ(sprite->MySubpaletteName, own) << "no name: nothing";
	Act("setpal Red override", imp);
	EXPECT_EQ(sprite->MySubpaletteOverrideName, NHashedString("Red"));
	EXPECT_EQ(sprite->MySubpaletteName, own) << "only the override name";
	Act("SETSUBPAL Blue", imp);
	EXPECT_EQ(sprite->MySubpaletteName, NHashedString("Blue"));
	EXPECT_EQ(sprite->MySubpaletteOverrideName, NHashedString("Red")) << "only the sprite's own name";
	// The option word must match in full. "overrides" is not recognised, so the line acts as if no
	// option were given and sets the sprite's own name.
	Act("setpal Green overrides", imp);
	EXPECT_EQ(sprite->MySubpaletteName, NHashedString("Green")) << "\"overrides\" is not \"override\"";
	EXPECT_NE(none, NHashedString("Red")) << "the override name was not Red before";
}

TEST_F(NLogicVocabularyTest, AICommands)
{
	NEntity* imp = Build("Imp.ndd", "<AI/><Facing Facing=\"Right\"/><Data/>");
	ASSERT_NE(imp, nullptr);
	NAIComponent* ai = imp->GetComponent<NAIComponent>();
	NFacingComponent* facing = imp->GetComponent<NFacingComponent>();
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(facing, nullptr);
	(void)NLogicCore::CreateSetDataFromHandle(GetHandle(imp), NHashedString("pause"), gendata::Float(2.5f));

	struct Case
	{
		const char* text;
		// The signed speed after the row. With the imp facing right, "forward 2" gives 2 and
		// "backward 2" gives -2, while an unknown direction such as "onward" counts as forward. A
		// 7 means that the command did nothing, as when the speed is missing.
		float moveX;
		bool jump;
		// The distance given after the speed, or -1 when the command has none. In the last row it
		// is the word "pause", which is looked up in the imp's data and gives 2.5. A 99 means that
		// the command did nothing.
		float budget;
	};
	// Facing right throughout; each row starts from a move of (7, 0, 0), no jump, budget 99.
	const Case cases[] = {
	    {"ai self walk backward 2", -2.0f, false, -1.0f},
	    {"ai self walk forward 2 16", 2.0f, false, 16.0f},
	    {"ai self WALK onward 3", 3.0f, false, -1.0f},
	    {"ai self jump backward 4", -4.0f, true, -1.0f},
	    {"ai self stop", 0.0f, false, -1.0f},
	    {"ai self walk backward", 7.0f, false, 99.0f},
	    {"ai self walk", 7.0f, false, 99.0f},
	    {"ai self", 7.0f, false, 99.0f},
	    {"ai", 7.0f, false, 99.0f},
	    {"ai nosuchtag stop", 7.0f, false, 99.0f},
	    {"ai self dance", 7.0f, false, 99.0f},
	    {"ai self walk forward 2 pause", 2.0f, false, 2.5f},
	};
	for (const Case& c : cases)
	{
		// Puts the move, the jump flag and the budget back before each row. Without it a command
		// that does nothing would show the result of the row before, not 7 and 99.
		ai->SetMoveAttempt(NVec3(7.0f, 0.0f, 0.0f), false, 99.0f);
		Act(c.text, imp);
		EXPECT_FLOAT_EQ(ai->MoveAttempt.x, c.moveX) << c.text;
		EXPECT_EQ(ai->bJumpAttempt, c.jump) << c.text;
		EXPECT_FLOAT_EQ(ai->MoveAttemptDist, c.budget) << c.text;
	}

	// Gives the turn a move to act on: 2 to the right becomes -2 once the imp faces left. The imp
	// keeps facing left for the rest of the test.
	Act("ai self walk forward 2", imp);
	Act("ai self turn", imp);
	EXPECT_EQ(facing->Facing, NFacingComponent::Facing_Left);
	EXPECT_FLOAT_EQ(ai->MoveAttempt.x, -2.0f) << "the move turns with the entity at the same length";

	Act("ai self wait", imp);
	EXPECT_FLOAT_EQ(ai->ActiveSet.WaitTime, -1.0f) << "no value: nothing";
	Act("ai self wait pause", imp);
	EXPECT_FLOAT_EQ(ai->ActiveSet.WaitTime, 2.5f) << "the wait is a value";
	// The 2.5 left by the previous wait serves as a marker: it survives the command without a
	// name, and drops to 0 once a name is given, even though the imp has no behaviour to match it.
	Act("ai self runbehavior", imp);
	EXPECT_FLOAT_EQ(ai->ActiveSet.WaitTime, 2.5f) << "no name: nothing";
	Act("ai self runbehavior Patrol", imp);
	EXPECT_EQ(ai->ActiveSet.MyBehaviorIndex, -1) << "no behaviours: a choice that finds none";
	EXPECT_FLOAT_EQ(ai->ActiveSet.WaitTime, 0.0f);
	// Sets a wait that is not zero, so that the choice below can be seen to clear it.
	Act("ai self wait 1", imp);
	Act("ai self choosebehavior", imp);
	EXPECT_FLOAT_EQ(ai->ActiveSet.WaitTime, 0.0f) << "a choice starts its behaviour at once";

	Act("ai self Sleep", imp);
	EXPECT_TRUE(ai->bFakingNonSentience);
	Act("ai self wake", imp);
	EXPECT_FALSE(ai->bFakingNonSentience);

	// Gives the imp a move before the kill, so that the zero length checked afterwards is the
	// kill's doing.
	Act("ai self walk forward 2", imp);
	Act("ai self wait 3", imp);
	Act("ai self kill", imp);
	EXPECT_TRUE(ai->bDead);
	EXPECT_FLOAT_EQ(ai->MoveAttempt.length(), 0.0f);
	EXPECT_TRUE(ai->SuppressAI()) << "stopped for good";
}

TEST_F(NLogicVocabularyTest, PickupCarriesSelfOnOther)
{
	// The crate has what being carried takes here: a pickup, physics and the child side of basing.
	// The hero has only the parent side, so the pair works in one direction.
	NEntity* crate = Build("Crate.ndd", At(10) + "<Pickup/><Physics/><Basing Role=\"child\"/>");
	NEntity* hero = Build("Hero.ndd", At(0) + "<Basing Role=\"parent\"/>");
	ASSERT_NE(crate, nullptr);
	ASSERT_NE(hero, nullptr);
	NBasingComponent* basing = crate->GetComponent<NBasingComponent>();
	NPhysicsComponent* physics = crate->GetComponent<NPhysicsComponent>();

	// The first three attempts must leave the base empty: no other side, a bare primitive as the
	// other side, and then the roles swapped, where self is the hero, who has no pickup.
	Act("pickup", crate, nullptr);
	EXPECT_EQ(basing->Base, nullptr) << "other is no entity";
	NCollisionBox notAnEntity(EEnforcement_None);
	NLogicCore::Action(NString("pickup"), GetHandle(crate), GetHandle(&notAnEntity));
	EXPECT_EQ(basing->Base, nullptr) << "other is a primitive, not an entity";
	Act("pickup", hero, crate);
	EXPECT_EQ(hero->GetComponent<NBasingComponent>()->Base, nullptr) << "self cannot be picked up";

	// Self is the thing carried and other is the carrier. A successful pickup changes two
	// components of the crate: its basing is hard-attached to the hero at the carry offset, and
	// its physics is switched off.
	Act("pickup", crate, hero);
	EXPECT_EQ(basing->Base, hero);
	EXPECT_TRUE(basing->bHardAttached);
	EXPECT_TRUE(physics->bPhysicsDisabled);
	EXPECT_EQ(basing->HardAttachOffset, NVec3(0.0f, 0.0f, NPickupComponent::CarryHeight))
	    << "carried 1.8 along z from the carrier, whatever the world's up";
}

TEST_F(NLogicVocabularyTest, PlayerDistancesAndFacing)
{
	// The positions are chosen to give differences of both signs. Self minus player is 10 - 16 =
	// -6 along x and 4 - 1 = 3 along y; the "prox" forms give the size without the sign, so x
	// becomes 6.
	NEntity* imp = Build("Imp.ndd", At(10, 4) + "<Facing Facing=\"Left\"/><Physics/>");
	NEntity* hero = Build("Hero.ndd", At(16, 1));
	NEntity* stand = Build("Stand.ndd", At(0, 0));
	ASSERT_NE(imp, nullptr);
	ASSERT_NE(hero, nullptr);
	imp->GetComponent<NPhysicsComponent>()->MOVEMENT_SPEED = 3.5f;

	// No player, only a proxy: "Player" names the proxy, the distances need the player itself.
	gProxy = GetHandle(stand);
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Player"), GetHandle(imp), NHandle()), stand);
	EXPECT_TRUE(NLogicCore::Query(NString("foundtarget Player"), GetHandle(imp), NHandle()));
	// A distance would come back as a Float, so an Int 7 proves that the proxy was not used in
	// place of the player.
	const GenericData untouched = Measure("playerxdiff", imp, gendata::Int(7));
	EXPECT_EQ(untouched.Type, GenDataType_Int) << "left untouched";
	EXPECT_EQ(untouched.Data.Int, 7);

	gPlayer = GetHandle(hero);
	struct Case
	{
		const char* name;
		float value;
	};
	const Case cases[] = {{"playerxdiff", -6.0f}, {"PLAYERXPROX", 6.0f}, {"playerydiff", 3.0f}, {"playeryprox", 3.0f},
	                      {"footspeed", 3.5f},    {"facingx", -1.0f},    {"facingy", 0.0f}};
	for (const Case& c : cases)
	{
		const GenericData value = Measure(c.name, imp);
		EXPECT_EQ(value.Type, GenDataType_Float) << c.name;
		EXPECT_FLOAT_EQ(value.Data.Float, c.value) << c.name;
	}
	EXPECT_TRUE(NLogicCore::Query(NString("playerxprox lt 6.5"), GetHandle(imp), NHandle()));

	// Without the components a variable needs, the value stays as it was.
	const char* needsComponents[] = {"playerxdiff", "footspeed", "facingx", "disttowall", "playeraware"};
	// The stand was built with a position and nothing else. Even "playerxdiff" stays unmeasured on
	// it, although a player is set by now and both have a position.
	for (const char* name : needsComponents)
		EXPECT_EQ(Measure(name, stand, gendata::Int(7)).Data.Int, 7) << name;
	EXPECT_FALSE(NLogicCore::Query(NString("footspeed ne 1"), GetHandle(stand), NHandle()))
	    << "an unmeasured variable is None, which compares false even with ne";
}

TEST_F(NLogicVocabularyTest, SweptVariables)
{
	// A point primitive for the sweep to move, and a facing to the right to give its direction.
	// Both sweeping entities of this test are built from this text.
	const std::string tracer =
	    "<Facing Facing=\"Right\"/><Collision><Primitive Name=\"TracePrimitive\" Type=\"Point\"/>"
	    "</Collision>";
	NEntity* imp = Build("Imp.ndd", At(0) + tracer);
	ASSERT_NE(imp, nullptr);

	GenericData clear = Measure("disttowall", imp);
	EXPECT_EQ(clear.Type, GenDataType_Float);
	// With no hit the variable gives the full length of the sweep, 256, so that value alone cannot
	// tell a wall at the very end from open space.
	EXPECT_FLOAT_EQ(clear.Data.Float, 256.0f) << "nothing in the way";
	GenericData unaware = Measure("playeraware", imp);
	EXPECT_EQ(unaware.Type, GenDataType_Bool);
	EXPECT_FALSE(unaware.Data.Bool) << "an unblocked sweep";

	// The hero's box spans 199 to 201. That is within the 256 of the wall sweep but beyond the 128
	// within which the player is noticed.
	NEntity* hero = Build("Hero.ndd", At(200) + Box("100"));
	gPlayer = GetHandle(hero);
	EXPECT_FALSE(Measure("playeraware", imp).Data.Bool) << "the player stands beyond 128";

	// Centred at 129 with half width 1, the wall has its near face at 128, half of the 256 sweep.
	// The check allows 0.5 either way, so it does not depend on the exact contact point.
	NEntity* wall = Build("Wall.ndd", At(129) + Box("2"));
	ASSERT_NE(wall, nullptr);
	const GenericData halfway = Measure("DistToWall", imp);
	EXPECT_EQ(halfway.Type, GenDataType_Float);
	EXPECT_NEAR(halfway.Data.Float, 128.0f, 0.5f) << "the wall's face lies halfway";
	EXPECT_TRUE(NLogicCore::Query(NString("disttowall lt 200"), GetHandle(imp), NHandle()));

	// The hero's box now spans 63 to 65, inside the 128 range and in front of the wall at 128.
	hero->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(64.0f, 0.0f, 0.0f);
	EXPECT_TRUE(Measure("playeraware", imp).Data.Bool) << "the first hit is the player";
	// The wall's near face moves to 31, between the imp and the hero's near face at 63.
	wall->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(32.0f, 0.0f, 0.0f);
	NCollisionInterface* wallBody =
	    wall->GetComponent<NCollisionComponent>()->GetPrimitiveByName(NHashedString("Body"));
	// 0x102 keeps the wall's own 0x2 and adds 0x100, the filter given to the hero's box. Both
	// boxes now share that bit, so the nearer one, the wall, is what the awareness sweep meets
	// first.
	wallBody->SetCollisionFilterType(0x102);
	EXPECT_FALSE(Measure("playeraware", imp).Data.Bool) << "a wall before the player hides it";

	// A "TracePrimitive" value names the primitive that traces; one that names none measures nothing.
	NEntity* seer = Build("Seer.ndd", At(0) + tracer + "<Data/>");
	(void)NLogicCore::CreateSetDataFromHandle(GetHandle(seer), NHashedString("TracePrimitive"),
	                                          gendata::String("Missing"));
	// The seer does have a primitive called "TracePrimitive", the one the imp traces with, yet a
	// value naming an absent primitive does not fall back to it.
	EXPECT_EQ(Measure("disttowall", seer, gendata::Int(7)).Data.Int, 7) << "no primitive of that name: unchanged";
	(void)NLogicCore::CreateSetDataFromHandle(GetHandle(seer), NHashedString("TracePrimitive"),
	                                          gendata::String("TracePrimitive"));
	EXPECT_EQ(Measure("disttowall", seer).Type, GenDataType_Float);
}

TEST_F(NLogicVocabularyTest, AGameTableAfterTheEnginesNeverSeesAnEngineWord)
{
	NEntity* imp = Build("Imp.ndd", "<Data/><AI/><Physics/><Facing/>");
	ASSERT_NE(imp, nullptr);
	// The map is read directly below, without an action having run first in this test, so it must
	// be filled by hand. The assert that follows keeps the loop from passing on an empty list.
	NDefaultActionCallbacks::TryInitMap();
	// The words are copied out first, so no verb runs while the map is being walked.
	std::vector<std::string> words;
	for (NUtilMapIter<NDefaultActionCallbacks::Handler, NHashedString> it(NDefaultActionCallbacks::TagMap);
	     it.IsValid(); it.next())
		words.push_back(it.GetKey().getString());
	ASSERT_FALSE(words.empty());
	for (const std::string& word : words)
	{
		// Alone, with an entity that names nothing, and in capitals: handled by the engine every time.
		std::string upper = word;
		// std::toupper is undefined for negative values other than EOF, hence the cast through
		// unsigned char.
		for (char& ch : upper)
			ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
		Act(word.c_str(), imp);
		Act((word + " nosuchtag hp 1").c_str(), imp);
		Act(upper.c_str(), imp);
	}
	EXPECT_TRUE(gGameVerbs.empty()) << "the game saw " << (gGameVerbs.empty() ? "" : gGameVerbs.front());
	// The counter-check: a word the engine does not know does reach the game's table. Without it,
	// an empty gGameVerbs could also mean that the recorder was never asked.
	Act("gameonlyword self", imp);
	ASSERT_EQ(gGameVerbs.size(), 1u);
	EXPECT_EQ(gGameVerbs.front(), "gameonlyword");
}

TEST_F(NLogicVocabularyTest, QueriesOnABuiltEntity)
{
	// The imp has the physics, random source and tag that the queries below draw on. The stone has
	// only an empty data block, so it shows what each query answers when its subject is missing.
	NEntity* imp = Build("Imp.ndd", "<Data/><Physics/><RNG/><Tag><Tag Name=\"Imp\"/></Tag>");
	NEntity* stone = Build("Stone.ndd", "<Data/>");
	ASSERT_NE(imp, nullptr);
	ASSERT_NE(stone, nullptr);
	(void)NLogicCore::CreateSetDataFromHandle(GetHandle(imp), NHashedString("hp"), gendata::Int(3));
	(void)NLogicCore::CreateSetDataFromHandle(GetHandle(imp), NHashedString("data"), gendata::Int(5));
	imp->GetComponent<NPhysicsComponent>()->bGrounded = true;

	struct Case
	{
		const char* text;
		NEntity* self;
		bool expected;
	};
	// A comparison needs a name, an operator word and a value: "hp ge" is too short and "==" is no
	// operator. The stone has no hp, so all six operators are false on it, "ne" included.
	// "GROUNDED eq 0" is still true, because grounded is a query of its own and the words after it
	// do not count. "data" is an ordinary variable name, not a prefix, so "data hp eq 3" fails
	// although hp is 3. A roll takes exactly three operands; chance 1 succeeds and 0 fails.
	const Case cases[] = {
	    {"hp ge 3", imp, true},           {"hp ge 3.0", imp, true},        {"hp EQ 3", imp, true},
	    {"hp == 3", imp, false},          {"hp ge", imp, false},           {"hp", imp, false},
	    {"hp eq 3", stone, false},        {"hp ne 3", stone, false},       {"hp lt 3", stone, false},
	    {"hp le 3", stone, false},        {"hp gt 3", stone, false},       {"hp ge 3", stone, false},
	    {"grounded", imp, true},          {"GROUNDED eq 0", imp, true},    {"grounded", stone, false},
	    {"canmove", stone, false},        {"canmove", imp, true},          {"data eq 5", imp, true},
	    {"data hp eq 3", imp, false},     {"roll self s 1", imp, true},    {"roll self s 0", imp, false},
	    {"roll self s", imp, false},      {"roll self s 1 x", imp, false}, {"roll stone s 1", imp, false},
	    {"foundtarget Imp", stone, true}, {"foundtarget", stone, false},   {"hastag nosuchtag Imp", imp, false},
	    {"hastag self imp", imp, true},   {"hastag self", imp, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(NLogicCore::Query(NString(c.text), GetHandle(c.self), NHandle()), c.expected) << c.text;
}

TEST_F(NLogicVocabularyTest, DataVerbsOnABuiltEntity)
{
	NEntity* imp = Build("Imp.ndd", "<Data/><Tag><Tag Name=\"Imp\"/></Tag>");
	ASSERT_NE(imp, nullptr);
	// Reads the value afresh on each call. When nothing is stored the result keeps type None,
	// which is how the end of the test tells a cleared value from a zero.
	auto hp = [imp]()
	{
		GenericData out;
		(void)NLogicCore::GetDataFromHandle(GetHandle(imp), NHashedString("hp"), out);
		return out;
	};
	struct Case
	{
		const char* text;
		int32_t hp;
	};
	// The rows form one running calculation on hp. "init" sets 5 but does not replace it with 9;
	// then 2, 2+1=3, 3+2=5, 5-1=4, 4*3=12, 12/4=3, the larger of 3 and 7, and the smaller of 7 and
	// 6. An unknown tag or a missing operand leaves the 6 alone. The last row subtracts -2 from 1,
	// giving 3.
	const Case cases[] = {
	    {"init self hp 5", 5}, {"init self hp 9", 5}, {"set self hp 2", 2},      {"INC self hp 1", 3},
	    {"add Imp hp 2", 5},   {"sub self hp 1", 4},  {"mul self hp 3", 12},     {"div self hp 4", 3},
	    {"max self hp 7", 7},  {"min self hp 6", 6},  {"inc nosuchtag hp 1", 6}, {"inc self hp", 6},
	    {"inc self", 6},       {"cs self hp 1", 1},   {"dec self hp -2", 3},
	};
	for (const Case& c : cases)
	{
		Act(c.text, imp);
		EXPECT_TRUE(hp() == gendata::Int(c.hp)) << c.text << ": " << hp().Data.Int;
	}
	EXPECT_TRUE(gGameVerbs.empty()) << "every one of them was the engine's, even when it found nothing";
	Act("clear", imp);
	EXPECT_EQ(hp().Type, GenDataType_Int) << "no entity: nothing cleared";
	Act("clear self", imp);
	EXPECT_EQ(hp().Type, GenDataType_None);
}

TEST_F(NLogicVocabularyTest, IncShieldAddsToTheShieldAndKeepsItAtZeroOrAbove)
{
	NEntity* knight = Build("Knight.ndd", "<Health/><Data/>");
	ASSERT_NE(knight, nullptr);
	NHealthComponent* health = knight->GetComponent<NHealthComponent>();
	ASSERT_NE(health, nullptr);
	(void)NLogicCore::CreateSetDataFromHandle(GetHandle(knight), NHashedString("bonus"), gendata::Int(2));
	struct Case
	{
		const char* text;
		float shield;
	};
	// A running total from row to row: 3, then 5 with the 2 stored as "bonus", unchanged by the
	// three incomplete or unmatched commands, then 5-1.5=3.5. The last row would reach -5.5 and is
	// held at 0.
	const Case cases[] = {{"incshield self 3", 3.0f}, {"INCSHIELD self bonus", 5.0f},  {"incshield self", 5.0f},
	                      {"incshield", 5.0f},        {"incshield nosuchtag 1", 5.0f}, {"incshield self -1.5", 3.5f},
	                      {"incshield self -9", 0.0f}};
	for (const Case& c : cases)
	{
		Act(c.text, knight);
		EXPECT_FLOAT_EQ(health->Shield, c.shield) << c.text;
	}
	EXPECT_TRUE(gGameVerbs.empty());
}
