// The player's melee attacks and throws: which sequence starts, and what the attachment informant
// throws when the sequence spawns. Hits, spawns and costs happen later, driven by the sequence's
// notifies.
#include "player/Player.h"

#include "combat/AttachmentInformantComponent.h"
#include "combat/CombatComponent.h"
#include "combat/EquipmentComponent.h"
#include "components/NAnimComponent.h"
#include "components/NControllerComponent.h"
#include "core/NLog.h"
#include "data/NDefMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"
#include "objects/CrouchComponent.h"
#include "physics/NPhysicsComponent.h"

namespace
{
NHashedString Name(const char* text)
{
	return NHashedString(text, false);
}

// False without a controller, so an entity without one attacks as if no direction were held.
bool IsHeld(NControllerComponent* controls, const char* control)
{
	static const NHashedString gameplay("Gameplay", false);
	return controls != nullptr && controls->IsDown(gameplay, Name(control));
}

// The crouch posture the previous step left (this step's is set after the attacks).
int PreviousPosture(NEntity* player)
{
	CrouchComponent* crouch = player->GetComponent<CrouchComponent>();
	return crouch != nullptr ? crouch->Posture : EPosture_None;
}

// The last "Cost" of the item's "Throw" blocks; 1 when none gives one.
int32_t ThrowCost(const NString& item)
{
	// Each "Throw" block that has a "Cost" overwrites the one before it: blocks with 2, then none,
	// then 5 give 5.
	int32_t cost = 1;
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefByName(NHashedString(item.getString(), false));
	for (NDefFileNodeIterator it = root.IterBegin(Name("Throw")); it; it.Advance())
		(void)it.Get().ReadKey(Name("Cost"), cost);
	return cost;
}
} // namespace

// The ability counts as missing unless a data component exists, holds the value and the value is
// true.
bool Player::CanDoDirStab()
{
	NDataComponent* data = GetComponent<NDataComponent>();
	GenericData value;
	return data != nullptr && data->GetValue(Name("CanDoDirStab"), value) && value.GetBool();
}

// Answers false only when there is no equipment component or the "Primary" list is empty. The
// control step keeps the answer and starts no throw in a step where this returned true.
bool Player::StartPrimaryAttack()
{
	EquipmentComponent* equipment = GetComponent<EquipmentComponent>();
	if (equipment == nullptr)
		return false;
	const EquipmentLocation& primary = equipment->GetEquipmentList(Name("Primary"));
	if (primary.Items.Count == 0)
		return false;
	AttachmentInformantComponent* informant = GetComponent<AttachmentInformantComponent>();
	if (informant != nullptr)
	{
		// The informant's cost fields are shared with StartThrow, so they are cleared here;
		// otherwise a swing could carry the "Ammo" or "Bombs" cost that an earlier throw left
		// behind.
		informant->SetNextEntity(primary.Items.Data[0], GetHandle(), Normal);
		informant->CostResource = NHashedString();
		informant->Cost = 0;
	}

	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	NControllerComponent* controls = GetComponent<NControllerComponent>();
	CombatComponent* combat = GetComponent<CombatComponent>();
	const bool grounded = physics != nullptr && physics->bGrounded;
	const bool down = IsHeld(controls, "JumpDown");
	const bool up = IsHeld(controls, "Enter");
	// The first match wins, so the order matters. In the air, down beats up when both are held. On
	// the ground, a crouch beats up, giving "AttackLow" rather than "StabUp". Without the stab
	// ability, a held direction falls through to the high attacks, where a running cooldown picks
	// the sequence without the windup.
	const char* sequence = nullptr;
	if (!grounded && down && CanDoDirStab())
		sequence = "DownThrust";
	else if (!grounded && up && CanDoDirStab())
		sequence = "UpThrust";
	else if (grounded && PreviousPosture(this) == EPosture_Down)
		sequence = "AttackLow";
	else if (up && CanDoDirStab())
		sequence = "StabUp";
	else if (combat != nullptr && combat->IsCoolingDown())
		sequence = grounded ? "AttackHigh" : "AIR_AttackHigh";
	else
		sequence = grounded ? "AttackHighWindup" : "AIR_AttackHighWindup";

	if (NAnimComponent* anim = GetComponent<NAnimComponent>())
		anim->Play(Name(sequence), false, -1.0f);
	NLogf("Player attack: %s", sequence);
	return true;
}

// The informant is loaded before the throw is known to be affordable, so a throw turned down later
// still leaves its item, counter and cost there. Nothing is deducted here.
void Player::StartThrow(bool bAltWeapon)
{
	// These tests come before the informant is written, so a second press cannot swap the item or
	// cost under a throw or attack already under way.
	AttachmentInformantComponent* informant = GetComponent<AttachmentInformantComponent>();
	NAnimComponent* anim = GetComponent<NAnimComponent>();
	CombatComponent* combat = GetComponent<CombatComponent>();
	if (informant == nullptr || anim == nullptr || informant->IsThrowing() ||
	    (combat != nullptr && combat->IsAttacking()))
		return;
	const int posture = PreviousPosture(this);
	const ThrowType type = posture == EPosture_Down ? Drop : posture == EPosture_Up ? Upwards : Normal;

	// The counter names both the player's data value that is compared with the cost and the
	// resource the informant is told to charge.
	NHashedString counter;
	NString thrown("Bomb");
	int32_t cost = 1;
	bool refused = false;
	if (bAltWeapon)
	{
		counter = Name("Ammo");
		EquipmentComponent* equipment = GetComponent<EquipmentComponent>();
		const EquipmentLocation* secondary =
		    equipment != nullptr ? &equipment->GetEquipmentList(Name("Secondary")) : nullptr;
		if (secondary != nullptr && secondary->Items.Count > 0)
		{
			thrown = secondary->Items.Data[0];
			informant->SetNextEntity(thrown, GetHandle(), type);
			// Only the alternate weapon reads its cost from the item's definition; a bomb keeps
			// the cost of 1 set above.
			cost = ThrowCost(thrown);
		}
		else
		{
			// Nothing to throw: the informant keeps its next entity and the throw cannot start.
			refused = true;
		}
	}
	else
	{
		counter = Name("Bombs");
		informant->SetNextEntity(thrown, GetHandle(), type);
	}
	// Written even for a refused throw: with an empty "Secondary" list the informant ends up with
	// "Ammo" and a cost of 1.
	informant->CostResource = counter;
	informant->Cost = cost;
	if (refused)
		return;

	// A counter the data component lacks counts as 0. With a cost of 3, holding 3 passes and
	// holding 2 stops the throw. Without a data component the test is skipped and the throw goes
	// on.
	if (NDataComponent* data = GetComponent<NDataComponent>())
	{
		GenericData value;
		const int32_t held = data->GetValue(counter, value) ? value.GetInt() : 0;
		if (cost > held)
			return;
	}
	// The thrower is passed as the query's self, and a true answer cancels the throw before a
	// sequence plays.
	if (NLogicCore::Query(NString("offscreen self 0"), GetHandle(), NHandle()))
		return;

	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	const bool grounded = physics != nullptr && physics->bGrounded;
	// Only the grounded case looks at the posture. A crouched throw in the air still has the type
	// Drop but plays "AIR_Throw".
	const char* sequence = grounded ? (posture == EPosture_Down ? "Drop" : "Throw") : "AIR_Throw";
	anim->Play(Name(sequence), false, -1.0f);
	NLogf("Player throw: %s, %s", sequence, thrown.getString() != nullptr ? thrown.getString() : "");
}
