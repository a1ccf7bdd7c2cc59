// Health in the actor test game: hurt states with real sprite, renderable, delete and animation
// components built from cooked definitions, knockback through the room's physics, death at the end
// of the stun, and the health and allegiance verbs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NAllegianceComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGodModeComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "data/NDefMgr.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "render/NImage.h"

using actortest::ActorTestGame;
using Lines = std::vector<std::string>;

namespace
{
// PaletteOf walks this table in order, and its six names match the six palettes that
// UploadHurtPalettes expects in the map.
const char* const kPalettes[] = {"Blue", "Red", "Orange", "Dying Boss 1", "Dying Boss 2", "Dying Boss 3"};

// The hurt palettes as the game's sub-palette set holds them, from the fixtures: the definition
// HurtPalettes.xml and the image our content generator writes (three distinct colours per palette).
void UploadHurtPalettes()
{
	// The function has to return void, because the ASSERT macros leave it with a plain return.
	NImage atlas;
	ASSERT_TRUE(atlas.loadBMP("hurt_palettes.bmp"));
	const NDefFileNode& definitions = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("HurtPalettes.ndd", false));
	ASSERT_FALSE(definitions.IsDummy);
	NSpriteComponent::UploadSubPalAtlas(definitions, atlas);
	ASSERT_EQ(NSpriteComponent::SubPalMap.Count, 6u);
	const NSubpalette& orange = NSpriteComponent::SubPalMap[NHashedString("Orange", false)];
	EXPECT_EQ(orange.ColorR, 0xF87800u) << "the keys are the image's colours";
}

// The name of the palette whose keys the sprite draws with, "own" for the sprite's own keys.
std::string PaletteOf(NSpriteComponent* sprite)
{
	// The match goes by the three colours and not by a name, so it works only while the palettes
	// differ in colour. If two were alike, the earlier name in kPalettes would be reported for
	// both.
	for (const char* name : kPalettes)
	{
		const NSubpalette& keys = NSpriteComponent::SubPalMap[NHashedString(name, false)];
		if (keys.ColorR == sprite->MySubpalette.ColorR && keys.ColorG == sprite->MySubpalette.ColorG &&
		    keys.ColorB == sprite->MySubpalette.ColorB)
			return name;
	}
	return "own";
}

// Writes the setting straight into the shared configuration, so the value stays until the next
// call. SetUp puts it back to 1 for each test.
void SetFlashing(float value)
{
	static const NHashedString section("Accessibility", false);
	static const NHashedString name("Flashing", false);
	// The framework registers it at start-up; the test game does not, so the test gives it its type.
	ConfigVariable* variable = NConfigFile::GetInstance()->Access(section, name);
	variable->Type = ConfigVarType_Float;
	variable->Value.Float = value;
}

// Each test gets a fresh game with the room, the hurt palettes and one Hazard that serves as the
// source of damage. Victims are built by the tests themselves.
class HealthActorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// dModifyDamage is static and outlives a game. It is emptied here and again in TearDown,
		// so a function pushed by one test cannot see or change the hits of another.
		NHealthComponent::dModifyDamage.Functions.free();
		// With steps of 1/60 s, Step(60) is one second of game time. The step counts in the tests
		// below rest on this.
		Game.SetClocks(0.0f, 1.0f / 60.0f);
		Game.SetFixedGameStep(1.0f / 60.0f);
		UploadHurtPalettes();
		SetFlashing(1.0f);
		Game.BuildRoom();
		Hazard = Game.Build({"Hazard"});
	}
	void TearDown() override
	{
		NHealthComponent::dModifyDamage.Functions.free();
		NSpriteComponent::SubPalMap.clear();
	}

	// Fills in just the parties and the amount; a test that needs knockback sets those fields
	// afterwards. Damage reports back through bApplied in the same object, so callers keep the hit
	// in a variable of their own.
	DamageInstance HazardHit(NEntity* victim, float amount)
	{
		DamageInstance hit;
		hit.Instigator = Hazard->GetHandle();
		hit.Causer = Hazard->GetHandle();
		hit.Target = victim->GetHandle();
		hit.Damage = amount;
		return hit;
	}

	ActorTestGame Game;
	NEntity* Hazard = nullptr;
};

} // namespace

TEST_F(HealthActorTest, AHitCyclesTheHurtPalettesAtTheEngineTime)
{
	NEntity* critter = Game.Build({"Critter"});
	ASSERT_NE(critter, nullptr);
	NHealthComponent* health = critter->GetComponent<NHealthComponent>();
	NSpriteComponent* sprite = critter->GetComponent<NSpriteComponent>();
	ASSERT_NE(health, nullptr);
	ASSERT_NE(sprite, nullptr);
	// A long stun keeps the critter in HURT_STUNNED while the cases below change only the engine
	// time and the setting. No step is run in this test.
	health->MyStunDuration = 10.0f;
	DamageInstance hit = HazardHit(critter, 1.0f);
	health->Damage(hit);
	ASSERT_TRUE(hit.bApplied) << "the environment hurts enemies";
	ASSERT_EQ(health->MyHurtState, NHealthComponent::HURT_STUNNED);
	// These two values drive the frame arithmetic below: whole cycles are engine time x 60, taken
	// modulo 4.
	EXPECT_EQ(health->HurtFlashFreq, 60.0f);
	EXPECT_EQ(health->NumHurtFrames, 4);
	EXPECT_EQ(health->RemStunTime, 10.0f);

	struct Case
	{
		float engineTime;
		float flashing;
		const char* palette;
	};
	// 1.0 s: 60 % 4 = 0, then + 2: Orange. 1.0625 s: 63 % 4 = 3, then 5 % 4: Red. 62.5 cycles: Blue.
	const Case cases[] = {
	    {1.0f, 1.0f, "Orange"},
	    {1.0625f, 1.0f, "Red"},
	    {62.5f / 60.0f, 1.0f, "Blue"},
	    {1.0625f, 0.0f, "Orange"},
	};
	for (const Case& c : cases)
	{
		Game.EngineTime = c.engineTime;
		SetFlashing(c.flashing);
		// The delta is 0 in these calls, so a change of palette can come only from EngineTime and
		// the flashing value.
		health->UpdateHurtRenderState(0.0f);
		EXPECT_EQ(PaletteOf(sprite), c.palette) << "engine time " << c.engineTime << ", flashing " << c.flashing;
	}

	// Frame 3 clears the override and the sprite takes its own palette again.
	SetFlashing(1.0f);
	// The last case left Orange in the sprite, so its colours are wiped before the frame without
	// an override is tried.
	sprite->MySubpalette = NSubpalette();
	// 61 whole cycles: 61 % 4 = 1, and + 2 gives frame 3. The extra half cycle keeps the product
	// away from a whole number, where rounding could pick the neighbouring frame.
	Game.EngineTime = 61.5f / 60.0f;
	health->UpdateHurtRenderState(0.0f);
	EXPECT_EQ(sprite->MySubpaletteOverrideName, NHashedString());

	// The dying state cycles the boss palettes; with flashing off it holds the first.
	health->SetHurtState(NHealthComponent::HURT_DYING);
	// Written after SetHurtState, so the time used here does not depend on what that call leaves
	// behind.
	health->RemStunTime = 1.0f;
	SetFlashing(0.0f);
	// At the 24 cycles per second and 3 frames of the dying state, 3.3 s is 79 whole cycles and 79
	// % 3 = 1. The time is therefore not one where the count falls on a multiple of 3 by itself.
	Game.EngineTime = 3.3f;
	health->UpdateHurtRenderState(0.0f);
	EXPECT_EQ(PaletteOf(sprite), "Dying Boss 1");
}

TEST_F(HealthActorTest, UnusableRatesChangeNoPaletteAndNoVisibility)
{
	NEntity* critter = Game.Build({"Critter"});
	NHealthComponent* health = critter->GetComponent<NHealthComponent>();
	NSpriteComponent* sprite = critter->GetComponent<NSpriteComponent>();
	NRenderableComponent* renderable = critter->GetComponent<NRenderableComponent>();
	ASSERT_NE(renderable, nullptr);
	// With usable values this time picks Orange, as in the test above, so reading "own" below
	// shows that no palette was applied.
	Game.EngineTime = 1.0f;

	// A saved hurt state with no palette frames.
	health->MyHurtState = NHealthComponent::HURT_STUNNED;
	// The state is written by hand instead of going through Damage, because a real hit would also
	// set a usable rate and frame count.
	health->RemStunTime = 1.0f;
	// The frame is a remainder by this count, so 0 has to be caught before the division.
	health->NumHurtFrames = 0;
	health->HurtFlashFreq = 60.0f;
	health->UpdateHurtRenderState(0.0f);
	EXPECT_EQ(PaletteOf(sprite), "own") << "no frames: no palette";

	// A flashing setting or a saved rate that names no whole frame.
	health->NumHurtFrames = 4;
	// None of these leads to a cycle count that fits an integer: NaN and infinity have no whole
	// value and 1e30 is far out of range. Converting such a float to an integer is undefined in
	// C++, so the update must stop before it.
	for (float flashing : {std::numeric_limits<float>::quiet_NaN(), 1e30f, std::numeric_limits<float>::infinity()})
	{
		SetFlashing(flashing);
		health->UpdateHurtRenderState(0.0f);
		EXPECT_EQ(PaletteOf(sprite), "own") << "flashing " << flashing;
	}
	// Back to a usable setting, so that the rate on the next line is the one bad input.
	SetFlashing(1.0f);
	health->HurtFlashFreq = std::numeric_limits<float>::quiet_NaN();
	health->UpdateHurtRenderState(0.0f);
	EXPECT_EQ(PaletteOf(sprite), "own") << "a NaN rate";

	// The blink after the hurt state with such a rate leaves the visibility alone.
	health->MyHurtState = NHealthComponent::HURT_NONE;
	// Time left here together with HURT_NONE selects the blink, which switches the visibility
	// instead of the palette.
	health->RemInvTime = 1.0f;
	// Starts visible, so that staying visible shows the update did nothing. At this engine time a
	// usable rate would hide the entity, as the check with 60 shows.
	renderable->SetVisibility(true);
	for (float rate : {std::numeric_limits<float>::quiet_NaN(), 1e30f})
	{
		health->HurtFlashFreq = rate;
		health->UpdateHurtRenderState(0.0f);
		EXPECT_TRUE(renderable->bPreservedVis) << "rate " << rate;
	}
	health->HurtFlashFreq = 60.0f;
	Game.EngineTime = 1.0f;
	health->UpdateHurtRenderState(0.0f);
	EXPECT_FALSE(renderable->bPreservedVis) << "60 whole cycles: an even count hides";
	// 61 whole cycles is an odd count, which shows the entity. The same rate at 1.0 s gave 60, an
	// even count, and hid it.
	Game.EngineTime = 61.5f / 60.0f;
	health->UpdateHurtRenderState(0.0f);
	EXPECT_TRUE(renderable->bPreservedVis);
}

TEST_F(HealthActorTest, ACritterHitOnceASecondFlashesAndIsDeletedWhenItsLastStunEnds)
{
	NEntity* critter = Game.Build({"Critter"});
	ASSERT_NE(critter, nullptr);
	NHealthComponent* health = critter->GetComponent<NHealthComponent>();
	NSpriteComponent* sprite = critter->GetComponent<NSpriteComponent>();
	// The handle is taken while the critter lives. After the deletion the raw pointer must not be
	// used, but the handle can still be asked and then gives null.
	const NHandle handle = critter->GetHandle();
	for (int second = 0; second < 3; ++second)
	{
		// The critter starts with 3 health, so three hits of 1 leave 2, 1 and 0. The second
		// reaches the "at one" threshold and the third depletes it.
		DamageInstance hit = HazardHit(critter, 1.0f);
		health->Damage(hit);
		EXPECT_TRUE(hit.bApplied) << "hit " << second + 1;
		if (second == 0)
		{
			Game.EngineTime = 1.0f;
			health->UpdateHurtRenderState(0.0f);
			EXPECT_EQ(PaletteOf(sprite), "Orange") << "read back during the first stun";
		}
		if (second < 2)
		{
			// One second outlasts the stun of 0.25 s and the invulnerability, so the next hit is
			// accepted. No steps follow the third hit here, because the checks after the loop look
			// at the critter during its last stun.
			Game.Step(60);
			ASSERT_EQ(health->MyHurtState, NHealthComponent::HURT_NONE) << "the stun of 0.25 s has ended";
			EXPECT_EQ(sprite->MySubpaletteOverrideName, NHashedString()) << "the palette is the sprite's own again";
		}
	}
	EXPECT_EQ(health->Killer.Get(), Hazard);
	EXPECT_EQ(health->MyHurtState, NHealthComponent::HURT_STUNNED)
	    << "a depleted critter keeps its stun until it runs out";
	EXPECT_TRUE(health->SuppressMotion()) << "and is held still meanwhile";
	// Counted just before the last steps, so that the difference of one is the critter alone.
	const uint32_t before = Game.DynamicEntities.Count;
	// The stun of 0.25 s is 15 steps of 1/60 s, and the sixteenth leaves room for a remainder from
	// rounding.
	Game.Step(16);
	EXPECT_EQ(handle.Get(), nullptr) << "deleted for good and destroyed at the end of the step";
	EXPECT_EQ(Game.DynamicEntities.Count, before - 1);

	Lines events;
	for (const std::string& line : ActorTestGame::Log())
	{
		// Finding the name at position 0 makes this a prefix test. The log is shared by the whole
		// game, so lines such as those of the steps are dropped here.
		if (line.rfind("critter", 0) == 0)
			events.push_back(line);
	}
	// The threshold's function runs before the hit's "OnDamaged".
	EXPECT_EQ(events, (Lines{"critter damaged", "critter at one", "critter damaged", "critter damaged",
	                         "critter depleted", "critter deleted", "critter died"}));
}

TEST_F(HealthActorTest, StunEndsAtTheNextStepAndMotionIsHeldAsTheFlagsSay)
{
	NEntity* critter = Game.Build({"Critter"});
	NHealthComponent* health = critter->GetComponent<NHealthComponent>();
	// Even with no duration the hit enters the stunned state, and the state is left by the next
	// step rather than inside Damage.
	health->MyStunDuration = 0.0f;
	// Without this the second hit below would come while the critter is still invulnerable, since
	// just one step lies between the two.
	health->MyInvDuration = 0.0f;
	DamageInstance hit = HazardHit(critter, 1.0f);
	health->Damage(hit);
	ASSERT_EQ(health->MyHurtState, NHealthComponent::HURT_STUNNED);
	EXPECT_FALSE(health->SuppressMotion()) << "a living entity moves while stunned";
	health->bFreezeWhenStunned = true;
	EXPECT_TRUE(health->SuppressMotion()) << "unless it freezes when stunned";
	Game.Step();
	EXPECT_EQ(health->MyHurtState, NHealthComponent::HURT_NONE);
	EXPECT_FALSE(health->SuppressMotion());

	// God mode: the hit is applied and still stuns, but takes nothing.
	health->bFreezeWhenStunned = false;
	// Added after the first hit, so Health stays at the 2 which that hit left of 3. The 5 points
	// of the next hit would otherwise deplete the critter.
	critter->AddComponent<NGodModeComponent>()->bEnabled = true;
	DamageInstance spared = HazardHit(critter, 5.0f);
	health->Damage(spared);
	EXPECT_TRUE(spared.bApplied);
	EXPECT_EQ(health->Health, 2.0f);
	EXPECT_EQ(health->MyHurtState, NHealthComponent::HURT_STUNNED);
}

TEST_F(HealthActorTest, ABossThatDiesEntersTheDyingState)
{
	NEntity* critter = Game.Build({"Critter"});
	NHealthComponent* health = critter->GetComponent<NHealthComponent>();
	// The flag alone does not bring on the dying state. The first hit leaves 2 health and gives an
	// ordinary stun, and only the hit that depletes the boss starts the dying.
	health->bWantsBossDying = true;
	health->MyDyingDuration = 2.0f;
	DamageInstance hit = HazardHit(critter, 1.0f);
	health->Damage(hit);
	EXPECT_EQ(health->MyHurtState, NHealthComponent::HURT_STUNNED) << "a living boss is only stunned";
	// The invulnerability from the first hit is ended by hand, so the second is accepted without
	// running a step.
	health->RemInvTime = 0.0f;
	DamageInstance last = HazardHit(critter, 5.0f);
	health->Damage(last);
	EXPECT_EQ(health->MyHurtState, NHealthComponent::HURT_DYING);
	// The dying state has its own rate and frame count in place of the 60 and 4 of a stun, and its
	// time comes from MyDyingDuration instead of MyStunDuration.
	EXPECT_EQ(health->HurtFlashFreq, 24.0f);
	EXPECT_EQ(health->NumHurtFrames, 3);
	EXPECT_EQ(health->RemStunTime, 2.0f);
}

TEST_F(HealthActorTest, AfterTheInvulnerabilityCollisionReturnsEvenWhenDepleted)
{
	NEntity* critter = Game.Build({"Critter"});
	NHealthComponent* health = critter->GetComponent<NHealthComponent>();
	NRenderableComponent* renderable = critter->GetComponent<NRenderableComponent>();
	// Keeps the depleted critter in the world, so that its components can still be read after the
	// steps.
	critter->GetComponent<NDeleteComponent>()->Deletable = false;
	// 9 points against 3 health: the result is held at 0 and does not go negative.
	DamageInstance hit = HazardHit(critter, 9.0f);
	health->Damage(hit);
	ASSERT_EQ(health->Health, 0.0f);
	// Hidden by hand before the steps, so the check at the end shows that nothing turned the
	// visibility back on. Collision, in contrast, has to return although the health is 0.
	renderable->SetVisibility(false);
	Game.Step(60);
	NCollisionInterface* body = critter->GetComponent<NCollisionComponent>()->GetActivePrimitive();
	ASSERT_NE(body, nullptr);
	EXPECT_TRUE(body->GetCollision()) << "collision comes back on";
	EXPECT_FALSE(renderable->bPreservedVis) << "a depleted entity whose stun is over stays hidden";
}

TEST_F(HealthActorTest, KnockbackPushesThroughThePhysicsAndAWallStopsIt)
{
	// WorldUp is global, so the old value is kept and put back on the last line. With up at -y the
	// floor of the room, at a larger y, lies below the actors.
	const NVec3 up = NPhysicsGlobals::WorldUp;
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	struct Case
	{
		float startX;
		bool wall;
	};
	// The second start leaves 4 units to x = -192, where the wall holds the actor. The first push
	// moves it about 100 / 60 = 1.7 units, so it arrives within a few steps.
	for (const Case& c : {Case{0.0f, false}, Case{-188.0f, true}})
	{
		SCOPED_TRACE(c.wall ? "against the left wall" : "in the open");
		auto* actor = Cast<ActorTestGame::TestActor>(Game.Build({"Knockee"}));
		ASSERT_NE(actor, nullptr);
		NHealthComponent* health = actor->GetComponent<NHealthComponent>();
		NSpatialComponent* spatial = actor->GetComponent<NSpatialComponent>();
		NPhysicsComponent* physics = actor->GetComponent<NPhysicsComponent>();
		spatial->Game_Curr.Position.x = c.startX;
		// Init comes after the position is written, so that it works from the new start.
		spatial->Init();
		std::vector<float> pushed;
		// The game's actors keep up their knockback in their commit pass, before they move.
		actor->OnCommit = [&](ActorTestGame::TestActor&, float dt, unsigned char mask)
		{
			// The commit pass can come with other tick groups too. Acting on the fixed group alone
			// gives one physics pass and one entry in pushed per step, which the size of 40 below
			// relies on.
			if ((mask & ETickGroup_GameFixed) == 0)
				return;
			physics->Function1_GravityUpkeep(false);
			// The wish to move is zero, so sideways speed comes from the knockback and not from
			// walking.
			physics->Function2_ApplyMoveAttempt(NVec3(), false, false, false, dt, false);
			physics->Function3_PrepareIntegration(NVec3(), false, false);
			physics->Function4_CommitUpkeep(dt);
			const float before = spatial->Game_Curr.Velocity.x;
			// The knockback goes in after the upkeep and before Function5_Integrate, so the push
			// moves the actor in the same step. Reading the velocity on both sides of the call
			// isolates what the knockback added.
			health->KnockbackUpkeep(dt);
			pushed.push_back(spatial->Game_Curr.Velocity.x - before);
			physics->Function5_Integrate(dt);
			physics->Function6_ApplyTerminalVelocity();
			physics->Function7_TickGracePeriods(dt);
		};
		// Lets the actor settle on the floor first, so the hit finds it grounded and not falling.
		Game.Step(10);
		ASSERT_TRUE(physics->bGrounded) << "standing on the floor";

		DamageInstance hit = HazardHit(actor, 1.0f);
		hit.Knockback = 100.0f;
		// The falloff is a rate per second: one step keeps 1 - 5 / 60 = 11/12 of the speed.
		hit.Falloff = 5.0f;
		hit.Direction = NVec3(-1.0f, 0.0f, 0.0f);
		health->Damage(hit);
		// The speed carries the sign of the direction's x, so a push of 100 to the left is stored
		// as -100.
		ASSERT_EQ(health->KnockbackSpeed, -100.0f);
		// Drops the entries from the settling steps, so pushed[0] is the first step after the hit.
		pushed.clear();
		const float startX = spatial->Game_Curr.Position.x;
		Game.Step(40);
		if (!c.wall)
		{
			// Pushed by 100 x (11/12)^n while that stays above 10: the first 26 steps.
			ASSERT_EQ(pushed.size(), 40u);
			float expected = -100.0f;
			for (size_t i = 0; i < pushed.size(); ++i)
			{
				// The stored speed goes on falling after the push has stopped. At i = 26 the value
				// is about -10.4 and still pushes; at i = 27 it is about -9.5 and adds nothing.
				// After 37 steps it is just under 4, where the knockback ends, so 40 steps cover
				// the whole course.
				if (std::fabs(expected) > 10.0f)
					EXPECT_NEAR(pushed[i], expected, 1e-3f) << "step " << i;
				else
					EXPECT_EQ(pushed[i], 0.0f) << "step " << i;
				expected *= 11.0f / 12.0f;
			}
			EXPECT_EQ(health->KnockbackSpeed, 0.0f) << "ended once below 4";
			EXPECT_LT(spatial->Game_Curr.Position.x, startX - 10.0f) << "the entity moved back";
		}
		else
		{
			EXPECT_EQ(health->KnockbackSpeed, 0.0f) << "running into the wall stopped the push";
			EXPECT_LT(pushed.size() > 2 ? pushed[2] : 0.0f, 1.0f);
			// The tolerance of 0.1 allows for a small overlap or gap at the contact.
			EXPECT_GE(spatial->Game_Curr.Position.x, -192.0f - 0.1f) << "held by the wall";
		}
		// The function holds references to variables of this loop pass, so it has to go before
		// they do.
		actor->OnCommit = nullptr;
		NEntityFactory::DestroyEntity(actor);
		// The actor must leave the game's list as well, or the steps of the next case would tick a
		// destroyed entity.
		Game.DynamicEntities.eraseElement(actor);
	}
	NPhysicsGlobals::WorldUp = up;
}

TEST_F(HealthActorTest, TheHealthAndSideVerbsOnTheCompletedClass)
{
	NEntity* critter = Game.Build({"Critter"});
	NHealthComponent* health = critter->GetComponent<NHealthComponent>();
	const NHandle self = critter->GetHandle();

	// The maximum goes first in these pairs, so that the health set next lies within it. Here 10
	// of 30 leaves room for a heal to show.
	health->SetMaxHealth(30.0f);
	health->SetHealth(10.0f);
	// A heal by the maximum would reach 10 + 30 = 40, and is held at 30.
	NLogicCore::Action(NString("heal self FULL"), self, NHandle());
	EXPECT_EQ(health->Health, 30.0f) << "heals by the maximum";
	health->SetHealth(10.0f);
	NLogicCore::Action(NString("heal self"), self, NHandle());
	EXPECT_EQ(health->Health, 10.0f) << "heals by 0";
	// 30 + 3 would be 33, so the cap at 32 decides.
	NLogicCore::Action(NString("healcap self 3"), self, NHandle());
	EXPECT_EQ(health->MaxHealth, 32.0f) << "raised by 3 but not above 32";
	EXPECT_EQ(health->Health, 10.0f) << "and nothing healed";
	NLogicCore::Action(NString("healcap self 3 full"), self, NHandle());
	EXPECT_EQ(health->Health, 32.0f);
	// This verb does not stop at the 32 that limits healcap: 32 + 40 = 72.
	NLogicCore::Action(NString("incmaxhealth self 40"), self, NHandle());
	EXPECT_EQ(health->MaxHealth, 72.0f);
	// The reset word brings the health to the new maximum, here down from 32 to 4.
	NLogicCore::Action(NString("setmaxhealth self 4 reset"), self, NHandle());
	EXPECT_EQ(health->MaxHealth, 4.0f);
	EXPECT_EQ(health->Health, 4.0f);
	NLogicCore::Action(NString("sethurtanim self Flinch"), self, NHandle());
	EXPECT_EQ(health->MyHurtAnim, NHashedString("Flinch", false));
	NLogicCore::Action(NString("damage self 3"), self, NHandle());
	EXPECT_EQ(health->Health, 4.0f) << "the damage word deals nothing";

	// A name that is no allegiance leaves the present one in place.
	NLogicCore::Action(NString("setallegiance self Bogus"), self, NHandle());
	EXPECT_EQ(critter->GetComponent<NAllegianceComponent>()->MyAllegiance, NAllegianceComponent::Allegiance_Enemy);
	// The name is accepted in lower case and selects Allegiance_Passive.
	NLogicCore::Action(NString("setallegiance self passiveenemy"), self, NHandle());
	EXPECT_EQ(critter->GetComponent<NAllegianceComponent>()->MyAllegiance, NAllegianceComponent::Allegiance_Passive);
	NLogicCore::Action(NString("setallegiance self Enemy"), self, NHandle());

	// The logic's side words ask the same table.
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Enemy", false), self, Hazard->GetHandle()), Hazard);
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Friend", false), self, Hazard->GetHandle()), nullptr);
	NLogicCore::Action(NString("setallegiance self Environmental"), self, NHandle());
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Friendly", false), self, Hazard->GetHandle()), Hazard);
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Enemy", false), self, Hazard->GetHandle()), nullptr);
	NLogicCore::Action(NString("setallegiance self Enemy"), self, NHandle());

	// "kill": other causes it, other's outermost handler instigates it.
	static DamageInstance seen;
	NHealthComponent::dModifyDamage.Functions.push([](DamageInstance& hit) { seen = hit; });
	NEntity* boss = Game.Build({"Hazard"});
	NEntity* minion = Game.Build({"Hazard"});
	// Gives the killer a handler, so that the causer and the instigator are two different entities
	// and the checks can tell them apart.
	minion->AddComponent<NHandlerComponent>()->SetHandler(boss->GetHandle());
	health->SetMaxHealth(10.0f);
	health->SetHealth(10.0f);
	// Clears any invulnerability left over, so that the kill does not depend on the verbs run
	// before it.
	health->RemInvTime = 0.0f;
	NLogicCore::Action(NString("kill self"), self, minion->GetHandle());
	// The verb also cuts the maximum from 10 to 1, so the entity cannot simply be healed to its
	// old value.
	EXPECT_EQ(health->MaxHealth, 1.0f);
	EXPECT_EQ(health->Health, 0.0f);
	EXPECT_TRUE(seen.bIsKill);
	EXPECT_EQ(seen.Causer.Get(), minion);
	EXPECT_EQ(seen.Instigator.Get(), boss);
	EXPECT_EQ(seen.Target.Get(), critter);
	// The killer is the causer of the hit, the minion, and not the boss that instigated it.
	EXPECT_EQ(health->Killer.Get(), minion);
}
