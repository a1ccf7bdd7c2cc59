/*
 * Builds a player for each test and lets the test drive it one update at a time. A test sets
 * controls, counters, posture and playing sequences, calls Tick, and then reads the returned
 * hand-off and the state the step left in the components. The physics component only records, so
 * ground contact and velocity stay as the test set them. The controls live in a process-wide
 * instance that is rebuilt for every test. Values persist between ticks, so a test with several
 * cases calls ReleaseAll and StopAll before each one.
 */
#pragma once

// The side-view player's control step on a built player, with control values set in the "Gameplay"
// and "Menus" groups: a player of the usual components whose physics component records the three calls
// the step makes of it, a sword worn, bombs and ammunition, and the view's camera on it (the shared
// fake's sprite camera). The rows of the player and the tiers below it.
#include <string>
#include <vector>

#include "PlayerRowsSupport.h"
#include "VerbsTestSupport.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/CombatComponent.h"
#include "combat/EquipmentComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NControllerComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "entity/NDataComponent.h"
#include "input/NControlConfig.h"
#include "objects/CrouchComponent.h"
#include "physics/NPhysicsComponent.h"
#include "player/ClimbComponent.h"
#include "player/Player.h"
#include "render/NCamera.h"

namespace playertest
{
// One hand-off of the step to the physics.
struct Handoff
{
	// The fields follow the argument order of Function2_ApplyMoveAttempt, because the recorder
	// fills them by position. Two swapped bools would still compile.
	NVec3 Move;
	bool Jump = false;
	bool JumpHeld = false;
	bool DownJump = false;
	bool Climbing = false;
};

// The two empty overrides keep gravity and integration from changing the state a test has set. The
// unnamed float of the middle call is dropped, so no test can check it.
class RecordingPhysics : public NPhysicsComponent
{
public:
	RecordingPhysics() : NPhysicsComponent(EEnforcement_None) {}
	void Function1_GravityUpkeep(bool) override {}
	void Function2_ApplyMoveAttempt(const NVec3& move, bool jump, bool held, bool downJump, float,
	                                bool climbing) override
	{
		Calls.push_back({move, jump, held, downJump, climbing});
	}
	void Function3_PrepareIntegration(const NVec3&, bool, bool) override {}
	std::vector<Handoff> Calls;
};

// SetUp registers these names and ReleaseAll clears them. A control missing here makes Set fail
// its assertion.
inline const char* const GameplayControls[] = {"MoveRight", "MoveLeft", "Enter", "JumpDown",  "CrouchOnly",
                                               "Jump",      "Interact", "Bomb",  "AltWeapon", "Status"};
inline const char* const MenuControls[] = {"NavUp", "NavDown", "Cancel", "Accept"};
// Playing walks this table, so its order is also the order of names in an expected string that
// holds more than one.
inline const char* const Sequences[] = {"DownThrust",
                                        "UpThrust",
                                        "AttackLow",
                                        "StabUp",
                                        "AttackHigh",
                                        "AIR_AttackHigh",
                                        "AttackHighWindup",
                                        "AIR_AttackHighWindup",
                                        "AttackHighCooldown",
                                        "Throw",
                                        "Drop",
                                        "AIR_Throw",
                                        "Climb"};
// A power of two, so the step is exact in a float.
inline constexpr float Step = 1.0f / 64.0f;
inline constexpr unsigned char FixedStep = 2;

class ControlFixture : public AreaVerbsFixture
{
protected:
	ControlFixture() : AreaVerbsFixture(PlayerTierRows()) {}

	void SetUp() override
	{
		AreaVerbsFixture::SetUp();
		// Dropping the instance first removes controls and values left by an earlier test.
		NControlConfig::DestroyInstance();
		NControlConfig* config = NControlConfig::GetInstance();
		config->RegisterGroup(NHashedString("Gameplay"), false, true, false, false);
		config->RegisterGroup(NHashedString("Menus"), false, true, false, false);
		for (const char* control : GameplayControls)
			config->RegisterControl(NHashedString("Gameplay"), NHashedString(control), false);
		for (const char* control : MenuControls)
			config->RegisterControl(NHashedString("Menus"), NHashedString(control), false);

		Defs.Add("Sword", "<Salable Equippable=\"true\" Location=\"Primary\"/>");
		Defs.Add("Boomerang", "<Salable Equippable=\"true\" Location=\"Secondary\"/><Throw Cost=\"3\"/>");
		// Three Throw entries, costing 2, nothing stated and 5, show which one counts: with 4
		// "Ammo" the throw is refused and the informant holds a cost of 5.
		Defs.Add("Chakram", "<Salable Location=\"Secondary\"/><Throw Cost=\"2\"/><Throw/><Throw Cost=\"5\"/>");
		// The three velocities differ, so a test can tell which was chosen: an x of 7 can only be
		// the drop.
		Defs.Add("Bomb", "<Throw><InitialVelocity><Normal><Vector X=\"100\"/></Normal><Upwards><Vector Y=\"-200\"/>"
		                 "</Upwards><Drop><Vector X=\"7\"/></Drop></InitialVelocity></Throw>");

		Hero = new Player(EEnforcement_None);
		Hero->AddComponent<NSpatialComponent>();
		Physics = new RecordingPhysics();
		// Adopted under the base class's name, so that the player's lookup of its physics
		// component finds the recorder.
		Hero->AdoptComponent(Physics, NPhysicsComponent::StaticGetClassName());
		Facing = Hero->AddComponent<NFacingComponent>();
		Crouch = Hero->AddComponent<CrouchComponent>();
		Hero->AddComponent<ClimbComponent>();
		Hero->AddComponent<CombatComponent>();
		Informant = Hero->AddComponent<AttachmentInformantComponent>();
		Equipment = Hero->AddComponent<EquipmentComponent>();
		Equipment->Locations[NHashedString("Primary")].Capacity = 1;
		Equipment->Locations[NHashedString("Secondary")].Capacity = 1;
		Equipment->Equip(NString("Sword"));
		Data = Hero->AddComponent<NDataComponent>();
		Health = Hero->AddComponent<NHealthComponent>();
		Hero->AddComponent<NPlayerControllerComponent>();
		Anim = Hero->AddComponent<NAnimComponent>();
		for (const char* name : Sequences)
		{
			NAnimSequence* sequence = new NAnimSequence(Anim, NHashedString(name));
			// A looping second is 64 steps long, so a sequence that a step starts is still playing
			// when the test looks.
			sequence->Loop = true;
			sequence->Duration = 1.0f;
			Anim->Sequences.push(sequence);
		}
		SetCounter("Bombs", 3);
		SetCounter("Ammo", 3);
		// The player stands in the middle of the view: not off screen.
		Camera.Pos = NVec3(128.0f, 104.0f, 0.0f);
		Hero->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(128.0f, 104.0f, 0.0f);
		Host.SpriteCamera = &Camera;
	}
	// The host lets go of the camera and the player is deleted while the base fixture's world
	// still stands. The base is torn down last, the reverse of SetUp.
	void TearDown() override
	{
		Host.SpriteCamera = nullptr;
		delete Hero;
		NControlConfig::DestroyInstance();
		AreaVerbsFixture::TearDown();
	}

	// Sets a control's value now and at the update before (a press: value 1, before 0).
	static void Set(const char* group, const char* control, float value, float before = 0.0f)
	{
		NControlConfig* config = NControlConfig::GetInstance();
		NNamedControl* named =
		    NControlConfig::FindInGroup(config->GetQueryableGroup(NHashedString(group)), NHashedString(control));
		// A fatal assertion returns only from this function. The calling test runs on with the
		// control unset.
		ASSERT_NE(named, nullptr) << control;
		named->value = value;
		named->previousValue = before;
	}
	static void Press(const char* control) { Set("Gameplay", control, 1.0f, 0.0f); }
	// Equal values now and before mean there is no press edge, so a held "Enter" does not use a
	// door while a pressed one does.
	static void Hold(const char* control, float value = 1.0f) { Set("Gameplay", control, value, value); }
	static void ReleaseAll()
	{
		for (const char* control : GameplayControls)
			Set("Gameplay", control, 0.0f);
		for (const char* control : MenuControls)
			Set("Menus", control, 0.0f);
	}
	void SetCounter(const char* name, int value)
	{
		GenericData datum;
		datum.Type = GenDataType_Int;
		datum.Data.Int = value;
		// The key is created before the value is set, and the assertion stops a refused write from
		// passing as a counter of 0.
		Data->CreateMappedValue(NHashedString(name));
		ASSERT_TRUE(Data->SetValue(NHashedString(name), datum));
	}
	void SetFlag(const char* name, bool value)
	{
		GenericData datum;
		datum.Type = GenDataType_Bool;
		datum.Data.Bool = value;
		Data->CreateMappedValue(NHashedString(name));
		ASSERT_TRUE(Data->SetValue(NHashedString(name), datum));
	}
	void StopAll()
	{
		for (uint32_t i = 0; i < Anim->Sequences.Count; ++i)
			Anim->Sequences.Data[i]->bPlaying = false;
	}
	// Raises the flag directly without starting the sequence through Play, and leaves the others
	// playing. An unknown name does nothing, so a misspelt one goes unnoticed.
	void SetPlaying(const char* name)
	{
		for (uint32_t i = 0; i < Anim->Sequences.Count; ++i)
			if (Anim->Sequences.Data[i]->Name == NHashedString(name))
				Anim->Sequences.Data[i]->bPlaying = true;
	}
	// The sequences of the table playing now, joined by blanks.
	std::string Playing()
	{
		std::string names;
		// "AttackHighCooldown" is left out because tests set it as a condition beforehand: the
		// cooling case expects "AttackHigh" alone.
		for (const char* name : Sequences)
			if (Anim->IsPlayingSequence(NHashedString(name), false) && std::string(name) != "AttackHighCooldown")
				names += (names.empty() ? "" : " ") + std::string(name);
		return names;
	}
	// One fixed step; the hand-off it made, if any.
	const Handoff* Tick(unsigned char mask = FixedStep)
	{
		// Clearing first means a null result says that this very tick made no hand-off. The
		// pointer leads into the vector, so it is valid only until the next Tick.
		Physics->Calls.clear();
		Hero->Tick_CalcUpdate(Step, mask);
		return Physics->Calls.empty() ? nullptr : &Physics->Calls.back();
	}

	// TearDown deletes Hero alone. The pointers below lead to its components and must not be
	// deleted separately.
	Player* Hero = nullptr;
	RecordingPhysics* Physics = nullptr;
	NFacingComponent* Facing = nullptr;
	CrouchComponent* Crouch = nullptr;
	AttachmentInformantComponent* Informant = nullptr;
	EquipmentComponent* Equipment = nullptr;
	NDataComponent* Data = nullptr;
	NHealthComponent* Health = nullptr;
	NAnimComponent* Anim = nullptr;
	NCamera Camera;
};
} // namespace playertest
