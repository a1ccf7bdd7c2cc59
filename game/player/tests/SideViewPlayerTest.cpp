// The side-view player over a painted tile room with the real tile collision and a recording fake of the
// game: its commit pass and busy queries, counter caps, contact damage, wiring and grounding, surfaces,
// animations, damage and death.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/TitleComponent.h"
#include "objects/CrouchComponent.h"
#include "player/PlayTimeComponent.h"
#include "TileRoomSupport.h"
#include "combat/CombatComponent.h"
#include "combat/ContactComponent.h"
#include "components/NAllegianceComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NFacingComponent.h"
#include "components/NFrobComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "entity/EntityTestSupport.h"
#include "entity/NDataComponent.h"
#include "objects/BGMusicComponent.h"
#include "objects/DoorComponent.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/ClimbComponent.h"
#include "player/Player.h"
#include "player/SwimComponent.h"
#include "presentation/NSpriteComponent.h"
#include "world/EventLockComponent.h"
#include "world/TavrinPhysMats.h"
#include "world/WorldComponent.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{
using namespace tiletest;

// The fake game, with sources resolved to their own names.
class SideViewGame : public FakeWorldHost
{
public:
	// Handing the name straight back lets the recorded calls hold plain file names, so a test can
	// expect "PlayTune sickle.nm2 DeathFanfareTune 1" word for word.
	NString ResolveSource(const NString& name) override { return name; }
};

// A player as its definition builds it: a 12 x 16 box, walking at 60, six points of health in whole
// numbers with a dying state, and the components its hooks read; in room (0, 0), which is the game's
// current room, with the world entity beside it.
class SideViewTest : public TileRoomTest
{
protected:
	// The base fixture is set up first because the world and room used here come from it. The game
	// is pointed at the world and its component before Build, which then sets the game's player.
	// Nothing is wired yet: a test that needs the delegates calls PostDefinition itself.
	void SetUp() override
	{
		TileRoomTest::SetUp();
		Location = WorldEntity.AddComponent<WorldComponent>();
		Location->CurLoc.Room = NPoint(0, 0);
		Lock = WorldEntity.AddComponent<EventLockComponent>();
		Game.World = &World;
		Game.Component = Location;
		Build(NVec3(100, 100, 0));
	}
	// The player and the other entities are destroyed before the base fixture's teardown, so none
	// of them outlives what that takes down.
	void TearDown() override
	{
		Body.reset();
		Others.clear();
		TileRoomTest::TearDown();
	}

	// Makes a fresh player centred at the given position and refreshes all the cached component
	// pointers. Tests call it again for each case, so a component pointer taken from the previous
	// player must not be used afterwards. Box sizes are half extents: 6 and 8 give the 12 x 16
	// box, and a halfHeight of 12 gives one 24 high.
	void Build(const NVec3& at, float halfHeight = 8.0f)
	{
		// The old player is destroyed before the new one is constructed. With only the second
		// reset, the new player would be constructed while the old one still existed.
		Body.reset();
		Body.reset(new Player(EEnforcement_None));
		physicstest::ApplyBlocks(
		    Body.get(), {physicstest::SpatialBlock(at),
		                 physicstest::CollisionBlock(
		                     {}, {physicstest::BoxPrimitive("Body", NVec3(6, halfHeight, 1), {{"Default", "True"}})}),
		                 physicstest::PhysicsBlock(60.0f, {32.0f})});
		Health = Body->AddComponent<NHealthComponent>();
		// Later tests rely on these numbers: one point of damage takes 6 to 5, and a dying player
		// needs more than the one second of DyingTime before its death completes.
		Health->ApplyDefinitionData(entitytest::Node("Health", {{"Max", "6"},
		                                                        {"Default", "6"},
		                                                        {"Integer", "True"},
		                                                        {"BossDying", "True"},
		                                                        {"DyingTime", "1"},
		                                                        {"InvTime", "1.5"},
		                                                        {"StunTime", "0.2"}}),
		                            NUtilVector<NString>(), false);
		Body->AddComponent<NSpriteComponent>();
		Body->AddComponent<NAllegianceComponent>()->SetAllegiance(NHashedString("Player"));
		Anim = Body->AddComponent<NAnimComponent>();
		// Every sequence keeps the body as the collision primitive, as the player's definition does.
		for (const char* name : {"Idle", "Walk", "Jump", "Land", "Crouch", "LookUp", "Climb", "DownThrust", "UpThrust"})
		{
			Anim->Sequences.push(new NAnimSequence(Anim, NHashedString(name)));
			Anim->Sequences.Data[Anim->Sequences.Count - 1]->Primitive = NHashedString("Body");
		}
		Body->AddComponent<NFacingComponent>();
		Climb = Body->AddComponent<ClimbComponent>();
		Crouch = Body->AddComponent<CrouchComponent>();
		Combat = Body->AddComponent<CombatComponent>();
		// These three were created by ApplyBlocks from the definition blocks above, so they are
		// looked up rather than added.
		Spatial = Body->GetComponent<NSpatialComponent>();
		Physics = Body->GetComponent<NPhysicsComponent>();
		Collision = Body->GetComponent<NCollisionComponent>();
		// The game holds a raw pointer, so it has to be set again after each rebuild, which
		// destroyed the player it pointed to.
		Game.Player = Body.get();
	}
	// Another entity with a box at position, of the blocks given.
	NEntity* Other(const NVec3& at, const NVec3& half = NVec3(6, 6, 1))
	{
		// Others owns the entity, so the returned pointer holds until Others is cleared or the
		// fixture is torn down. Adding more entities leaves it valid, since the vector moves only
		// the owning pointers. The default half extents make a 12 x 12 box centred at the
		// position.
		Others.emplace_back(new NEntity(EEnforcement_None));
		physicstest::ApplyBlocks(
		    Others.back().get(),
		    {physicstest::SpatialBlock(at),
		     physicstest::CollisionBlock({}, {physicstest::BoxPrimitive("Body", half, {{"Default", "True"}})})});
		return Others.back().get();
	}
	bool Plays(const char* name) { return Anim->IsPlayingSequence(NHashedString(name), false); }
	// A result of the tile collision with that surface.
	NCollisionResult TileResult(const NHashedString& surface, const NVec3& normal = NVec3(0, -1, 0))
	{
		NCollisionResult result;
		// Naming the tile collision as the primitive that was hit is what makes this a tile
		// result. The default normal (0, -1, 0) points up, because y grows downwards in these
		// rooms.
		result.HitPrimitive = GetHandle(&Tiles());
		result.Feature.Surface = surface;
		result.Normal = normal;
		return result;
	}
	// One fixed step of the player with that move, as its control step and commit pass run it.
	void StepPlayer(const NVec3& move)
	{
		const float dt = 1.0f / 60.0f;
		// The clock moves on before the physics runs. The three physics calls then turn the move
		// into a velocity, and the commit pass comes last because it is what moves the box and
		// finds the touches.
		Clock.Time += dt;
		Clock.Step = dt;
		Physics->Function1_GravityUpkeep(false);
		Physics->Function2_ApplyMoveAttempt(move, false, false, false, dt, false);
		Physics->Function3_PrepareIntegration(move, false, false);
		Body->Tick_CommitUpdate(dt, 2);
	}
	// Fixed steps of the health component's timers, as its tick runs them.
	void RunHealth(float seconds)
	{
		// Only the health component advances here: the clock stands still and the body does not
		// move. RunHealth(1.2f) makes about 72 steps, enough to pass a dying time of one second.
		for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
			Health->Tick_CalcUpdate(1.0f / 60.0f, 2);
	}

	entitytest::RecordingTables Tables;
	SideViewGame Game;
	// Constructed from Game, so it must stay declared after it.
	FakePlayerHost Host{Game};
	NEntity WorldEntity{EEnforcement_None};
	WorldComponent* Location = nullptr;
	EventLockComponent* Lock = nullptr;
	std::unique_ptr<Player> Body;
	std::vector<std::unique_ptr<NEntity>> Others;
	NSpatialComponent* Spatial = nullptr;
	NPhysicsComponent* Physics = nullptr;
	NCollisionComponent* Collision = nullptr;
	NHealthComponent* Health = nullptr;
	NAnimComponent* Anim = nullptr;
	ClimbComponent* Climb = nullptr;
	CrouchComponent* Crouch = nullptr;
	CombatComponent* Combat = nullptr;
};

// ---- The base: priority, busy queries, the commit pass, counters, surface dispatch ----

TEST_F(SideViewTest, EachBusyNameAloneMakesItsQueryTrue)
{
	EXPECT_EQ(Body->GetPriority(), 50);
	struct Case
	{
		const char* Name;
		bool Transitioning, Intro, BossIntro, Staging;
	};
	// The four flags are the expected answers of the four queries in the same order. The last row
	// sets none of them: a running demo leaves the player free to act.
	const Case cases[] = {
	    {"Room Transition", true, false, false, false},
	    {"Door Transition", true, false, false, false},
	    {"Instant Transition", true, false, false, false},
	    {"Intro Splash Cinematic", false, true, false, false},
	    {"Intro Splash Cinematic (PUBLIC_TEST_BUILD)", false, true, false, false},
	    {"The Boss Intro", false, false, true, false},
	    {"Death and Dying", false, false, false, true},
	    {"Game Over Card", false, false, false, true},
	    {"Level Title Card", false, false, false, true},
	    {"Level Intro", false, false, false, true},
	    {"Level Complete Outro", false, false, false, true},
	    {"Ending Sequence", false, false, false, true},
	    {"The Attract Mode", false, false, false, false},
	};
	for (const Case& c : cases)
	{
		// The assignment replaces the previous list, so each name is tried with no other
		// subroutine running.
		Host.RunningSubroutines = {c.Name};
		EXPECT_EQ(PlayerBase::IsTransitioning(), c.Transitioning) << c.Name;
		EXPECT_EQ(PlayerBase::IsIntroShowing(), c.Intro) << c.Name;
		EXPECT_EQ(PlayerBase::IsBossIntroHappening(), c.BossIntro) << c.Name;
		EXPECT_EQ(PlayerBase::IsStagingHappening(), c.Staging) << c.Name;
		// The boss intro is left out of this sum on purpose: it answers its own query but does not
		// make the player indisposed.
		EXPECT_EQ(Body->IsIndisposed(), c.Transitioning || c.Intro || c.Staging) << c.Name;
	}
	Host.RunningSubroutines.clear();
	EXPECT_FALSE(Body->IsIndisposed());
	// The list of subroutines is empty at this point, so the open menu alone has to make the
	// player indisposed.
	Host.bMenuOpen = true;
	EXPECT_TRUE(Body->IsIndisposed()) << "a menu is open";
}

TEST_F(SideViewTest, AnIndisposedPlayerNeitherMovesNorIsKnockedBack)
{
	struct Case
	{
		const char* Name;
		bool MenuOpen, Frozen;
		bool Moves, KnockedBack;
	};
	// The two effects are separate. An open menu stops both the movement and the knockback, while
	// a freezing hurt state stops the movement but lets the knockback run on.
	const Case cases[] = {
	    {"free", false, false, true, true},
	    {"a menu open", true, false, false, false},
	    {"frozen by its hurt state", false, true, false, true},
	};
	for (const Case& c : cases)
	{
		// A new player for each case starts at y 60 again with no knockback or hurt state left
		// over.
		Build(NVec3(100, 60, 0));
		Host.bMenuOpen = c.MenuOpen;
		Health->bFreezeWhenStunned = c.Frozen;
		Health->MyHurtState = c.Frozen ? NHealthComponent::HURT_STUNNED : NHealthComponent::HURT_NONE;
		Health->KnockbackSpeed = 100.0f;
		Health->KnockbackFalloff = 60.0f;
		// At a velocity of 30, a step of 1/60 second covers about half a unit, so any change from
		// y 60 means that the commit pass moved the body.
		Spatial->Game_Curr.Velocity = NVec3(0, 30, 0);
		Body->Tick_CommitUpdate(1.0f / 60.0f, 2);
		EXPECT_EQ(Spatial->Game_Curr.Position.y != 60.0f, c.Moves) << c.Name;
		// The speed starts at 100 and falls off only when the commit pass handles the knockback,
		// so any value below 100 shows that it ran.
		EXPECT_EQ(Health->KnockbackSpeed < 100.0f, c.KnockedBack) << c.Name;
	}
}

TEST_F(SideViewTest, CountersStayWithinTheirCaps)
{
	NDataComponent* data = Body->AddComponent<NDataComponent>();
	NDefFileNode block = entitytest::Node("Data");
	// A counter's cap is a datum beside it, named after the counter with "Cap" added. Bombs is
	// given none, to reach the fixed default.
	for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
	         {"CoinsCap", "999"}, {"KeysCap", "9"}, {"Coins", "0"}, {"Keys", "0"}, {"Bombs", "0"}, {"Health", "0"}})
		block.Children.push(entitytest::Node("Datum", {{"Name", name}, {"Type", "Int"}, {"Value", value}}));
	data->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	Body->PostDefinition();
	struct Case
	{
		const char* Name;
		int32_t Written, Stored;
	};
	// Values above the cap are cut to it and negative ones rise to 0, so 1200 coins become 999 and
	// -3 keys become 0. Health is not a capped counter, and its 1200 passes unchanged.
	const Case cases[] = {
	    {"Coins", 1200, 999},   {"Coins", 500, 500}, {"Keys", -3, 0},
	    {"Keys", 12, 9},        {"Bombs", 150, 99}, // no "BombsCap": its fixed default, not the previous cap read
	    {"Health", 1200, 1200},
	};
	for (const Case& c : cases)
	{
		GenericData value;
		value.Type = GenDataType_Int;
		value.Data.Int = c.Written;
		ASSERT_TRUE(data->SetValue(NHashedString(c.Name), value)) << c.Name;
		// The value is read back from the component, because the point is what was stored and not
		// what was handed in.
		GenericData stored;
		ASSERT_TRUE(data->GetValue(NHashedString(c.Name), stored));
		EXPECT_EQ(stored.GetInt(), c.Stored) << c.Name << " = " << c.Written;
	}

	// A player without a data component: 9999, 99, 99, 99.
	const std::pair<const char*, int32_t> defaults[] = {{"Coins", 9999}, {"Keys", 99}, {"Bombs", 99}, {"Ammo", 99}};
	NEntity bare(EEnforcement_None);
	for (const auto& [name, cap] : defaults)
	{
		GenericData value;
		value.Data.Int = 100000;
		// Called directly, the hook changes the value in place. The bare entity has no caps to
		// read, so 100000 has to fall to the fixed default of each name.
		PlayerBase::OnDataWritten(&bare, NHashedString(name), value);
		EXPECT_EQ(value.Data.Int, cap) << name;
	}
}

// Records the surfaces its base hands it.
class SurfaceRecorder : public Player
{
public:
	SurfaceRecorder() : Player(EEnforcement_None) {}
	// Overriding the reaction without calling the base keeps a recorded surface from having any
	// effect, so a deadly one would be noted and kill nobody.
	void ReactToSurfaceType(NHashedString const& type, NCollisionResult const&) override { Seen.push_back(type); }
	std::vector<NHashedString> Seen;
};

TEST_F(SideViewTest, OnlyTileResultsReachTheSurfaceReaction)
{
	SurfaceRecorder recorder;
	PlayerBase::OnCollision(&recorder, TileResult(PM_XTT_Ladder));
	NEntity* block = Other(NVec3(40, 40, 0));
	NCollisionResult entityHit;
	entityHit.HitPrimitive = GetHandle(block->GetComponent<NCollisionComponent>()->GetActivePrimitive());
	// The surface is deadly but the primitive belongs to an entity, so the result must be dropped
	// for what was hit, whatever surface it names.
	entityHit.Feature.Surface = PM_XTT_Deadly;
	PlayerBase::OnCollision(&recorder, entityHit);
	// An empty result, with no primitive at all, must be passed over too. Of the three calls only
	// the ladder tile is left to be seen.
	PlayerBase::OnCollision(&recorder, NCollisionResult());
	ASSERT_EQ(recorder.Seen.size(), 1u);
	EXPECT_EQ(recorder.Seen[0], PM_XTT_Ladder);
}

// ---- Contact damage ----

TEST_F(SideViewTest, TouchingALivingEnemyHurtsWithKnockbackAwayFromIt)
{
	Body->PostDefinition();
	struct Case
	{
		const char* Name;
		float EnemyX;
		float Health, MaxHealth;
		bool Dying, Suppressed, Invulnerable;
		bool Hurts;
		float Direction;
	};
	// The direction is the sign of the player's x, 100, minus the enemy's: an enemy at 90 pushes
	// right, one at 110 pushes left, and one at the same x gives no push. A negative maximum
	// counts as living even at 0 health, while a dying enemy does no harm although it has health
	// left.
	const Case cases[] = {
	    {"an enemy on the left", 90, 2, 2, false, false, false, true, 1.0f},
	    {"an enemy on the right", 110, 2, 2, false, false, false, true, -1.0f},
	    {"an enemy at the same x", 100, 2, 2, false, false, false, true, 0.0f},
	    {"an enemy of negative maximum at 0 health", 90, 0, -1, false, false, false, true, 1.0f},
	    {"a dead enemy", 90, 0, 2, false, false, false, false, 0.0f},
	    {"a dying enemy with health left", 90, 2, 2, true, false, false, false, 0.0f},
	    {"an enemy whose contact damage is off", 90, 2, 2, false, true, false, false, 0.0f},
	    {"an invulnerable player", 90, 2, 2, false, false, true, false, 0.0f},
	};
	for (const Case& c : cases)
	{
		Others.clear();
		entitytest::ActionLog::Entries.clear();
		// The player is shared by all the cases, so the health, invulnerability and knockback left
		// by the previous touch are reset. Otherwise the invulnerability after one hurt would hide
		// the next.
		Health->Health = 6.0f;
		Health->RemInvTime = c.Invulnerable ? 1.0f : 0.0f;
		Health->KnockbackSpeed = 0.0f;
		NEntity* enemy = Other(NVec3(c.EnemyX, 100, 0));
		enemy->AddComponent<NAllegianceComponent>()->SetAllegiance(NHashedString("Enemy"));
		NHealthComponent* theirs = enemy->AddComponent<NHealthComponent>();
		theirs->MaxHealth = c.MaxHealth;
		theirs->Health = c.Health;
		theirs->MyHurtState = c.Dying ? NHealthComponent::HURT_DYING : NHealthComponent::HURT_NONE;
		enemy->AddComponent<ContactComponent>()->bSuppressContactDamage = c.Suppressed;
		// The recording event turns the enemy's OnCausedDamage into a log entry, so the log shows
		// whether the enemy was told of the damage as well as the player losing health.
		enemy->AddComponent<CombatComponent>()->ApplyDefinitionData(
		    entitytest::With(entitytest::Node("Combat"), {entitytest::RecordingEvent("OnCausedDamage")}),
		    NUtilVector<NString>(), false);
		// The hook is called directly with both primitives, so no movement or real overlap is
		// needed and each case depends only on its flags.
		PlayerBase::OnAnyHit(Body.get(), Collision->GetActivePrimitive(),
		                     enemy->GetComponent<NCollisionComponent>()->GetActivePrimitive(), NCollisionResult());
		EXPECT_EQ(Health->Health, c.Hurts ? 5.0f : 6.0f) << c.Name;
		EXPECT_EQ(entitytest::ActionLog::Texts().size(), c.Hurts ? 1u : 0u) << c.Name << ": OnCausedDamage";
		if (c.Hurts)
		{
			// The knockback speed is signed along x: +128 throws the player to the right and -128
			// to the left.
			EXPECT_EQ(Health->KnockbackSpeed, 128.0f * c.Direction) << c.Name;
		}
	}
}

TEST_F(SideViewTest, APlatformWithoutHealthHurtsByItsRider)
{
	Body->PostDefinition();
	struct Case
	{
		const char* Name;
		float RiderHealth;
		bool Attached, Suppressed;
		bool Hurts;
	};
	const Case cases[] = {
	    {"a living rider", 2, true, false, true},
	    {"a dead rider", 0, true, false, false},
	    {"a rider that is not attached", 2, false, false, false},
	    {"a living rider, the platform's contact damage off", 2, true, true, false},
	};
	for (const Case& c : cases)
	{
		Others.clear();
		Health->Health = 6.0f;
		Health->RemInvTime = 0.0f;
		// The platform gets no health component, which is what makes the contact look to its
		// riders for a living enemy.
		NEntity* platform = Other(NVec3(90, 100, 0));
		NBasingComponent* carrier = platform->AddComponent<NBasingComponent>();
		platform->AddComponent<NAllegianceComponent>()->SetAllegiance(NHashedString("Enemy"));
		// The switch is on the platform, the entity that is touched. It silences the contact even
		// when the rider is alive.
		platform->AddComponent<ContactComponent>()->bSuppressContactDamage = c.Suppressed;
		NEntity* rider = Other(NVec3(90, 80, 0));
		NHealthComponent* theirs = rider->AddComponent<NHealthComponent>();
		theirs->MaxHealth = 2.0f;
		theirs->Health = c.RiderHealth;
		// The rider is in the carrier's list in each case, so in the unattached case the missing
		// attachment component is the only difference.
		if (c.Attached)
			rider->AddComponent<NAttachmentComponent>();
		carrier->Children.push(rider);
		PlayerBase::OnAnyHit(Body.get(), Collision->GetActivePrimitive(),
		                     platform->GetComponent<NCollisionComponent>()->GetActivePrimitive(), NCollisionResult());
		EXPECT_EQ(Health->Health, c.Hurts ? 5.0f : 6.0f) << c.Name;
	}
}

TEST_F(SideViewTest, WalkingIntoAnEnemyHurts)
{
	// Rows are 8 units high, so row 14 has its top at 14 * 8 = 112. A player centred at y 104 with
	// a half height of 8 stands exactly on it.
	Paint(14, {"################################"});
	Tiles();
	Body->PostDefinition();
	NEntity* enemy = Other(NVec3(140, 104, 0));
	enemy->AddComponent<NHealthComponent>()->Health = 1.0f;
	enemy->AddComponent<NAllegianceComponent>()->SetAllegiance(NHashedString("Enemy"));
	Spatial->Game_Curr.Position = NVec3(100, 104, 0);
	Spatial->Init();
	// The boxes start 28 apart: the player's right edge is at 106 and the enemy's left edge at
	// 134. At a speed of 60, one unit a step, that takes about 28 steps, well within the limit.
	// The loop ends at the first lost point, so the knockback is read right after the touch.
	for (int i = 0; i < 60 && Health->Health == 6.0f; ++i)
		StepPlayer(NVec3(1, 0, 0));
	EXPECT_EQ(Health->Health, 5.0f) << "the touch took one point";
	EXPECT_LT(Health->KnockbackSpeed, 0.0f) << "knocked back to the left";
}

// ---- Wiring, grounding, level entry ----

TEST_F(SideViewTest, TheWiringAssignsEachDelegateAndKeepsOneProbe)
{
	// Both components are added before the wiring, since PostDefinition sets their distance,
	// primitive and filter.
	Body->AddComponent<NFrobComponent>();
	Body->AddComponent<DoorComponent>();
	// A wrong up direction is set first, so the check below passes only if the wiring writes it.
	// The value is static and shared by all physics.
	NPhysicsGlobals::WorldUp = NVec3(0, 0, 1);
	// Stands for a callback that was there before. The wiring has to replace the list, because
	// adding to it would leave two landing callbacks.
	Physics->dOnLand.Functions.push([](NEntity*, NCollisionResult const&, bool) {});
	Body->PostDefinition();
	EXPECT_EQ(NPhysicsGlobals::WorldUp, NVec3(0, -1, 0));
	ASSERT_EQ(Physics->dOnLand.Functions.Count, 1u) << "an earlier landing callback is gone";
	EXPECT_EQ(Physics->dOnLand.Functions.Data[0], &Player::OnLand);
	EXPECT_EQ(Health->dOnDied.Functions.Count, 1u);
	EXPECT_EQ(Game.Count("WirePlayerDialogs"), 1);
	NFrobComponent* frob = Body->GetComponent<NFrobComponent>();
	EXPECT_EQ(frob->FrobDistance, 20.0f);
	EXPECT_EQ(frob->FrobPrimitive, NHashedString("FrobSweep"));
	EXPECT_EQ(frob->FrobFilter, 0x100000u);
	DoorComponent* door = Body->GetComponent<DoorComponent>();
	EXPECT_EQ(door->FrobPrimitiveName, NHashedString("FrobSweep"));
	EXPECT_EQ(door->FrobFilterMask, 0x80000u);
	NCollisionInterface* point = Collision->GetPrimitiveByName(NHashedString("FrobSweep"));
	ASSERT_NE(point, nullptr);
	EXPECT_TRUE(point->IsA(NCollisionPoint::StaticGetClassName()));
	// The cast selects the controller interface within the spatial component, so the same base
	// pointers are compared.
	EXPECT_EQ(point->GetController(), static_cast<NCollisionInterfaceController*>(Spatial));
	EXPECT_EQ(point->GetCollisionFilterType(), 0u);

	// A second wiring keeps the one point: nothing new in the collision space, each delegate still single.
	const uint32_t primitives = NCollisionSpace::GetInstance()->GetPrimitiveCount();
	Body->PostDefinition();
	EXPECT_EQ(Collision->GetPrimitiveByName(NHashedString("FrobSweep")), point);
	EXPECT_EQ(NCollisionSpace::GetInstance()->GetPrimitiveCount(), primitives);
	EXPECT_EQ(Physics->dOnLand.Functions.Count, 1u);
	EXPECT_EQ(Health->dOverrideCanCauseDamage.Functions.Count, 1u);
}

TEST_F(SideViewTest, GroundingFindsAFloorWithinReach)
{
	Paint(14, {"################################"}); // floor top at y 112
	Tiles();
	struct Case
	{
		const char* Name;
		float BoxBottom;
		bool Found;
	};
	// With the floor at 112, a box bottom of 104 is 8 above it and is found, 103 is 9 above and is
	// not, and 116 has sunk in by 4 and is lifted out. This agrees with the arguments 4 and 12: a
	// search from 4 above the bottom, 12 long, ends 8 below it.
	const Case cases[] = {
	    {"8 below", 104, true},
	    {"4 above (sunk into it)", 116, true},
	    {"9 below", 103, false},
	};
	for (const Case& c : cases)
	{
		// The box's bottom is 8 below its centre. The z of 3 is there to show that grounding also
		// brings the player back to z 0.
		Build(NVec3(100, c.BoxBottom - 8.0f, 3.0f));
		Body->PostDefinition();
		const bool found = Body->TryGround(4.0f, 12.0f);
		EXPECT_EQ(found, c.Found) << c.Name;
		if (c.Found)
		{
			EXPECT_NEAR(Spatial->Game_Curr.Position.y, 104.0f, 0.05f) << c.Name << ": standing on the floor";
			EXPECT_EQ(Spatial->Game_Curr.Position.z, 0.0f) << c.Name;
		}
		else
		{
			// A failed search must leave the position wholly untouched, the z included.
			EXPECT_EQ(Spatial->Game_Curr.Position, NVec3(100, c.BoxBottom - 8.0f, 3.0f)) << c.Name << ": kept";
		}
	}
}

TEST_F(SideViewTest, EnteringALevelFacesRightGroundsAndReleasesTheLocks)
{
	Paint(14, {"################################"});
	Tiles();
	Build(NVec3(100, 100, 0));
	Body->PostDefinition();
	// The facing, health, locks and play time all start away from the values expected after a
	// level entry, so each check can fail.
	Body->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Left;
	Health->Health = 2.0f;
	Lock->LockCounter = 3;
	NEntity events(EEnforcement_None);
	PlayTimeComponent* time = events.AddComponent<PlayTimeComponent>();
	time->PlayTime = 7.0f;
	Host.SessionEventEntity = &events;
	// With the first argument false, the health and the play time are kept. The call below passes
	// true, which refills the health to 6 and sets the play time to the second argument, 42.
	// Facing, grounding and the release of the locks happen either way: the box bottom at 108 is 4
	// above the floor and within reach.
	Body->OnInitialLevelLoad(false, 0.0f, false);
	EXPECT_EQ(Body->GetComponent<NFacingComponent>()->Facing, NFacingComponent::Facing_Right);
	EXPECT_NEAR(Spatial->Game_Curr.Position.y, 104.0f, 0.05f);
	EXPECT_EQ(Lock->LockCounter, 0);
	EXPECT_EQ(Health->Health, 2.0f);
	EXPECT_EQ(time->PlayTime, 7.0f);
	// A count below 0 (more unlocks than locks) goes too: it would swallow the next fight's lock.
	Lock->LockCounter = -2;
	Body->OnInitialLevelLoad(true, 42.0f, false);
	EXPECT_EQ(Health->Health, 6.0f);
	EXPECT_EQ(time->PlayTime, 42.0f);
	EXPECT_EQ(Lock->LockCounter, 0) << "released from below 0 as well";
}

// ---- Surfaces ----

TEST_F(SideViewTest, KillLinesKillOnceEvenThroughInvulnerability)
{
	Body->PostDefinition();
	struct Case
	{
		const char* Name;
		const NHashedString& Surface;
	};
	const Case cases[] = {{"Deadly", PM_XTT_Deadly}, {"VKill", PM_XTT_VKill}, {"HKill", PM_XTT_HKill}};
	for (const Case& c : cases)
	{
		Build(NVec3(100, 100, 0));
		Body->PostDefinition();
		// The game outlives each rebuilt player, so its recorded calls are cleared or the fanfares
		// of earlier cases would be counted too.
		Game.Calls.clear();
		Health->RemInvTime = 1.0f;
		Body->ReactToSurfaceType(c.Surface, TileResult(c.Surface));
		// A body can touch a kill surface again while it is dying. The second reaction must not
		// start another death or another fanfare.
		Body->ReactToSurfaceType(c.Surface, TileResult(c.Surface));
		EXPECT_EQ(Health->Health, 0.0f) << c.Name;
		EXPECT_TRUE(Body->IsDying()) << c.Name;
		EXPECT_EQ(Game.Count("PlayTune sickle.nm2 DeathFanfareTune 1"), 1) << c.Name << ": one death";
		// A tile has no entity of its own to blame, so the world entity is recorded as the killer.
		EXPECT_EQ(Health->Killer, WorldEntity.GetHandle()) << c.Name;
	}
}

TEST_F(SideViewTest, FallingOrWalkingIntoSpikesKillsThePlayer)
{
	struct Case
	{
		const char* Name;
		std::vector<const char*> Rows;
		float MoveX;
	};
	const Case cases[] = {
	    {"falling on a vertical-kill floor",
	     {"VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV", "################################"},
	     0.0f},
	    {"walking into a horizontal-kill wall",
	     {"................K...............", "################################"},
	     1.0f},
	};
	for (const Case& c : cases)
	{
		// The collision made for the previous case is dropped and the whole 32 x 26 room emptied
		// before painting. Tiles() below then builds the collision from the new rows only.
		Dynamic.reset();
		for (int column = 0; column < 32; ++column)
			for (int row = 0; row < 26; ++row)
				SetType(column, row, TT_None);
		int row = 14;
		// The rows start at 14. In the first case the kill tiles lie at y 112, 4 below the box. In
		// the second the floor is one row lower, at 120, so the standing box spans y 104 to 120
		// and meets the K in column 16, whose left side is at x 128.
		for (const char* text : c.Rows)
			Paint(row++, {text});
		Tiles();
		Build(NVec3(100, 100, 0));
		Body->PostDefinition();
		Game.Calls.clear();
		// The limit of 120 steps is two seconds. The loop stops as soon as the player is dying,
		// and the calls counted below belong to that one death.
		for (int i = 0; i < 120 && !Body->IsDying(); ++i)
			StepPlayer(NVec3(c.MoveX, 0, 0));
		EXPECT_TRUE(Body->IsDying()) << c.Name;
		EXPECT_EQ(Game.Count("StopSynthTune DeathFanfareTune"), 1) << c.Name;
		EXPECT_EQ(Game.Count("PlayTune sickle.nm2 DeathFanfareTune 1"), 1) << c.Name;
	}
}

TEST_F(SideViewTest, WaterSurfacesSwimAndTheExitLeaves)
{
	// Added before PostDefinition, so the component is already there when the player is wired.
	SwimComponent* swim = Body->AddComponent<SwimComponent>();
	Body->PostDefinition();
	Body->ReactToSurfaceType(PM_XTT_Water, TileResult(PM_XTT_Water));
	EXPECT_TRUE(swim->bSwimming);
	EXPECT_TRUE(swim->bLineDefWater);
	EXPECT_EQ(Game.Count("PlayTune splash.nm2 SplashAudio 2"), 1) << "a splash going in";
	// The exit has to clear both flags: the one for water entered through such a surface and the
	// swimming itself.
	Body->ReactToSurfaceType(PM_XTT_Water_Exit, TileResult(PM_XTT_Water_Exit));
	EXPECT_FALSE(swim->bLineDefWater);
	EXPECT_FALSE(swim->bSwimming);
}

TEST_F(SideViewTest, ACrumblingFloorCrumblesUnderTheBoxAndWallsDoNot)
{
	// Eight columns are painted, more than the box covers, so a crumble that spread too far
	// sideways would be seen.
	for (int column = 8; column < 16; ++column)
		SetType(column, 24, TT_Crumbling);
	// The taller box reaches from y 156 to 180, which is why the contact position below is at y
	// 180.
	Build(NVec3(100, 168, 0), 12.0f);
	struct Case
	{
		const char* Name;
		NVec3 Normal;
		bool Crumbles;
	};
	// Only the normal differs between the cases: the surface and the position stay the same, so it
	// alone decides whether the floor crumbles.
	const Case cases[] = {
	    {"a floor", NVec3(0, -1, 0), true},
	    {"a wall", NVec3(1, 0, 0), false},
	    {"a ceiling", NVec3(0, 1, 0), false},
	};
	for (const Case& c : cases)
	{
		World.CrumblingTiles.clear();
		NCollisionResult result = TileResult(PM_XTT_Crumbling, c.Normal);
		result.Position = NVec3(100, 180, 0);
		Body->ReactToSurfaceType(PM_XTT_Crumbling, result);
		EXPECT_EQ(World.CrumblingTiles.Count > 0, c.Crumbles) << c.Name;
		for (uint32_t i = 0; i < World.CrumblingTiles.Count; ++i)
		{
			// The line under the box (y 192, row 24), 6 either side of x 100.
			EXPECT_EQ(World.CrumblingTiles.Data[i].CellY, 24) << c.Name;
			// The box spans x 94 to 106, and at 8 units a column that is columns 11 to 13. The
			// bounds allow one more on the left, and the painted columns 8, 9, 14 and 15 must stay
			// whole.
			EXPECT_GE(World.CrumblingTiles.Data[i].CellX, 10) << c.Name;
			EXPECT_LE(World.CrumblingTiles.Data[i].CellX, 13) << c.Name;
		}
	}
}

TEST_F(SideViewTest, DownJumpsAndWallHugsByWhatIsTouched)
{
	NEntity* platform = Other(NVec3(40, 40, 0));
	NEntity* shallow = Other(NVec3(80, 40, 0));
	shallow->GetComponent<NCollisionComponent>()->bShallowLedge = true;
	auto entityResult = [](NEntity* entity)
	{
		NCollisionResult result;
		result.HitPrimitive = GetHandle(entity->GetComponent<NCollisionComponent>()->GetActivePrimitive());
		return result;
	};
	struct Case
	{
		const char* Name;
		NCollisionResult Result;
		bool DownJump, WallHug;
	};
	// Tiles are judged by their surface: ledges and ladders allow both moves, a solid tile only
	// the wall hug, and NoClimb and VoidSolid neither. An entity can be hugged, but it can be
	// jumped down through only when its collision component is marked as a shallow ledge.
	const Case cases[] = {
	    {"a Ledge tile", TileResult(PM_XTT_Ledge), true, true},
	    {"a Ladder tile", TileResult(PM_XTT_Ladder), true, true},
	    {"a Solid tile", TileResult(PM_XTT_Solid), false, true},
	    {"a NoClimb tile", TileResult(PM_XTT_NoClimb), false, false},
	    {"a VoidSolid tile", TileResult(PM_XTT_VoidSolid), false, false},
	    {"a moving block", entityResult(platform), false, true},
	    {"a shallow-ledge platform", entityResult(shallow), true, true},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Player::CanDownJump(Body.get(), c.Result), c.DownJump) << c.Name;
		EXPECT_EQ(Player::CanWallHug(Body.get(), c.Result), c.WallHug) << c.Name;
	}
}

TEST_F(SideViewTest, LandingOnALadderTopWithDownHeldMountsIt)
{
	// A ladder in column 12 from row 14 down to the floor at row 20.
	for (int row = 14; row < 20; ++row)
		SetType(12, row, TT_Ladder);
	Paint(20, {"################################"});
	Tiles();
	// Column 12 spans x 96 to 104 and row 14 starts at y 112, so the player stands centred on the
	// top of the ladder.
	Build(NVec3(100, 104, 0));
	Body->PostDefinition();
	Host.HeldControls = {"Gameplay.JumpDown"};
	// The landing result is empty, so the ladder has to be found from the player's place in the
	// room and not from what was hit.
	Player::OnLand(Body.get(), NCollisionResult(), false);
	EXPECT_TRUE(Climb->IsClimbing());
	EXPECT_FALSE(Plays("Land"));

	// A new player on the same spot with the control released: the ladder alone must not be
	// mounted, and the landing runs as usual.
	Build(NVec3(100, 104, 0));
	Host.HeldControls.clear();
	Anim->Play(NHashedString("Jump"), false);
	Player::OnLand(Body.get(), NCollisionResult(), false);
	EXPECT_FALSE(Climb->IsClimbing());
	EXPECT_TRUE(Plays("Land"));
	EXPECT_FALSE(Plays("Jump"));
}

// ---- Animations ----

TEST_F(SideViewTest, TheMovementSequencesFollowTheState)
{
	struct Case
	{
		const char* Name;
		bool Grounded;
		float VelocityX;
		int Posture;
		std::vector<const char*> Before, Playing, Stopped;
	};
	// Posture 0 is upright, 1 crouching and 2 looking up. Before lists sequences already playing,
	// so that stopping them can be seen. A crouching player who is pushed plays Walk as well as
	// Crouch, and one in the air keeps Walk beside Jump.
	const Case cases[] = {
	    {"standing", true, 0, 0, {"Walk", "Crouch", "LookUp"}, {}, {"Walk", "Crouch", "LookUp"}},
	    {"crouching", true, 0, 1, {}, {"Crouch"}, {"Walk", "LookUp"}},
	    {"looking up", true, 0, 2, {"Crouch"}, {"LookUp"}, {"Walk", "Crouch"}},
	    {"pushed while crouching", true, 20, 1, {}, {"Walk", "Crouch"}, {"LookUp"}},
	    {"airborne", false, 20, 0, {"Walk"}, {"Jump", "Walk"}, {}},
	    {"landing", true, 0, 0, {"Jump", "DownThrust", "UpThrust"}, {}, {"Jump", "DownThrust", "UpThrust"}},
	};
	for (const Case& c : cases)
	{
		// The player is shared by the cases, so sequences left from the previous one are stopped
		// first.
		Anim->StopAll(true);
		for (const char* name : c.Before)
			Anim->Play(NHashedString(name), false);
		Physics->bGrounded = c.Grounded;
		Spatial->Game_Curr.Velocity = NVec3(c.VelocityX, 0, 0);
		Crouch->Posture = c.Posture;
		Body->UpdateAnims(1.0f / 60.0f);
		for (const char* name : c.Playing)
			EXPECT_TRUE(Plays(name)) << c.Name << ": " << name << " plays";
		for (const char* name : c.Stopped)
			EXPECT_FALSE(Plays(name)) << c.Name << ": " << name << " stopped";
	}
	// While climbing the climb sequence owns the animation: nothing changes.
	Anim->StopAll(true);
	Anim->Play(NHashedString("Climb"), false);
	// Off the ground the update would normally start Jump, so its absence shows that the climb
	// sequence held it back.
	Physics->bGrounded = false;
	Body->UpdateAnims(1.0f / 60.0f);
	EXPECT_FALSE(Plays("Jump"));
}

// ---- Damage and death ----

TEST_F(SideViewTest, ATitledEnemyThatHurtsBecomesTheTarget)
{
	Body->PostDefinition();
	NEntity* titled = Other(NVec3(20, 20, 0));
	titled->AddComponent<TitleComponent>();
	NEntity* shot = Other(NVec3(40, 20, 0));
	// The shot has no title itself. The target has to be found through its handler, which leads to
	// the titled enemy that owns it.
	shot->AddComponent<NHandlerComponent>()->SetHandler(titled->GetHandle());
	NEntity* plain = Other(NVec3(60, 20, 0));
	struct Case
	{
		const char* Name;
		NEntity* Instigator;
		NEntity* Target;
	};
	const Case cases[] = {
	    {"a plain enemy", plain, nullptr},
	    {"a titled enemy", titled, titled},
	    {"a titled enemy's shot", shot, titled},
	};
	for (const Case& c : cases)
	{
		// Cleared for each case, so that a plain enemy is seen to leave the target empty and not
		// to keep an earlier one.
		Combat->SetTargetEnemy(NHandle());
		Player::OnHealthDamaged(Body.get(), c.Instigator->GetHandle(), 1.0f, false, gNullStr);
		EXPECT_EQ(Combat->GetTargetEnemy().Get(), c.Target) << c.Name;
	}
}

TEST_F(SideViewTest, OnlyRespawnAndInstaKillPassInvulnerability)
{
	struct Case
	{
		const char* Type;
		bool Kills;
	};
	const Case cases[] = {{"InstaKill", true}, {"Respawn", true}, {"Toxic", false}, {"", false}};
	for (const Case& c : cases)
	{
		Build(NVec3(100, 100, 0));
		Body->PostDefinition();
		// The player is still invulnerable when Die is called, so only the type of the death
		// decides whether it goes through.
		Health->RemInvTime = 1.0f;
		Body->Die(WorldEntity.GetHandle(), NHashedString(c.Type));
		EXPECT_EQ(Body->IsDying(), c.Kills) << c.Type;
	}
}

TEST_F(SideViewTest, ADeathPlaysTheFanfareAndRunsTheCardOnce)
{
	BGMusicComponent* music = Body->AddComponent<BGMusicComponent>();
	Body->PostDefinition();
	// The body is moving when it dies, so the zero velocity checked after the dying time cannot be
	// a leftover.
	Spatial->Game_Curr.Velocity = NVec3(40, -20, 0);
	Body->Die(WorldEntity.GetHandle(), NHashedString("InstaKill"));
	// A second death while the first is still running must add neither a fanfare nor, later, a
	// card.
	Body->Die(WorldEntity.GetHandle(), NHashedString("InstaKill"));
	EXPECT_FALSE(music->AutoPlay) << "the room music stops for good";
	EXPECT_EQ(Game.Count("PlayTune sickle.nm2 DeathFanfareTune 1"), 1);
	EXPECT_TRUE(Body->IsIndisposed());
	EXPECT_EQ(Game.Count("RunDeathCard"), 0) << "the card waits for the dying time";
	// Takes the health component past its one second of dying time, which is when the death
	// completes and the card runs.
	RunHealth(1.2f);
	EXPECT_EQ(Game.Count("RunDeathCard"), 1);
	EXPECT_EQ(Spatial->Game_Curr.Velocity, NVec3());
	// The player is now dead and no longer dying, a different state from the second call above,
	// and must refuse a new death in it too.
	Body->Die(WorldEntity.GetHandle(), NHashedString("InstaKill"));
	RunHealth(1.2f);
	EXPECT_EQ(Game.Count("RunDeathCard"), 1) << "a dead player does not die again";
}

TEST_F(SideViewTest, DyingEndsTheDemoAndTheStatusScreenOpensItsTree)
{
	Body->PostDefinition();
	// The demo has to be running when the player dies, because ending the input playback is what a
	// death does during it.
	Host.RunningSubroutines = {"The Attract Mode"};
	Body->Die(WorldEntity.GetHandle(), NHashedString("Respawn"));
	EXPECT_EQ(Game.Count("EndInputPlayback"), 1);
	Body->ShowStatusScreen();
	EXPECT_EQ(Game.Count("OpenPlayerDialog Status.ndd"), 1);
}

} // namespace
