/*
 * Fills the health component from definition nodes, writes its state back out for saving, and
 * carries out the action verbs that change health. Loading reads the designer's keys first and the
 * saved field names second, so a saved value wins; PostLoad then sorts the damage thresholds. The
 * verbs share one token layout: the target at index 1, an amount or name at index 2 and, for some,
 * an option at index 3. Most of them pass through ResolvedHealthFromToken.
 */
#include "components/NHealthComponent.h"

#include <cmath>

#include "components/NHandlerComponent.h"
#include "core/NEntity.h"
#include "core/NSort.h"
#include "entity/GenericData.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NBasingComponent.h"

namespace
{
NHashedString Key(const char* text)
{
	return NHashedString(text, false);
}
} // namespace

void NHealthComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);

	if (const NString* max = node.KeyValues(Key("Max")))
		SetMaxHealth(max->GetFloat());
	if (const NString* value = node.KeyValues(Key("Default")))
		SetHealth(value->GetFloat());
	node.ReadKey("HurtAnim", MyHurtAnim);
	node.ReadKey("HurtAnimLoop", HurtAnimLoop);
	node.ReadKey("StunTime", MyStunDuration);
	node.ReadKey("DyingTime", MyDyingDuration);
	node.ReadKey("InvTime", MyInvDuration);
	node.ReadKey("Freeze", bFreezeWhenStunned);
	// "Boss" asks for the dying state too, unless "BossDying" says otherwise.
	node.ReadKey("Boss", bWantsBossDying);
	node.ReadKey("BossDying", bWantsBossDying);
	// "Boss" is read a second time into its own flag, so "Boss" true with "BossDying" false gives
	// a boss that does not ask for the dying state.
	node.ReadKey("Boss", bIsBoss);
	node.ReadKey("WeakPoint", bIsWeakPoint);
	node.ReadKey("Integer", bInteger);
	// Never cleared: every definition file of the entity adds its levels.
	for (NDefFileNodeIterator it = node.IterBegin(Key("Threshold")); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		DamageThreshold threshold;
		threshold.Value = block.GetKeyValue(Key("Value")).GetFloat();
		// Whatever is nested under the "Threshold" block becomes a child of the threshold's
		// function, while "Value" is read from the block's own keys.
		for (uint32_t i = 0; i < block.Children.Count; ++i)
			threshold.Function.AddChild(block.Children.Data[i]);
		Thresholds.push(threshold);
	}

	// From here on the keys are those CollateSerialData writes. They come after the designer's
	// keys, so a saved "MyStunDuration" replaces what "StunTime" set above.
	const bool bHealthGiven = DoEZLoad(node, Key("Health"), Health);
	// The load stands first in the || so that it runs whatever else is present; the other way
	// round, a node with "Max" would skip its "MaxHealth". Either key counts as a given maximum
	// and blocks the raise below. With neither, "Health" 5 over a maximum of 1 makes the maximum
	// 5.
	const bool bMaxGiven = DoEZLoad(node, Key("MaxHealth"), MaxHealth) || node.KeyValues(Key("Max")) != nullptr;
	// A definition that gives the health and no maximum spawns its entity at full health: the maximum
	// is raised to that health. Left at 1 it would read as a full bar however hard the entity is hit.
	if (bHealthGiven && !bMaxGiven && Health > MaxHealth)
		MaxHealth = Health;
	(void)DoEZLoad(node, Key("Shield"), Shield);
	(void)DoEZLoad(node, Key("MyInvDuration"), MyInvDuration);
	(void)DoEZLoad(node, Key("MyStunDuration"), MyStunDuration);
	(void)DoEZLoad(node, Key("MyDyingDuration"), MyDyingDuration);
	(void)DoEZLoad(node, Key("RemInvTime"), RemInvTime);
	(void)DoEZLoad(node, Key("RemStunTime"), RemStunTime);
	(void)DoEZLoad(node, Key("bStunned"), bStunned);
	(void)DoEZLoad(node, Key("bFreezeWhenStunned"), bFreezeWhenStunned);
	(void)DoEZLoad(node, Key("bIsBoss"), bIsBoss);
	(void)DoEZLoad(node, Key("bIsWeakPoint"), bIsWeakPoint);
	(void)DoEZLoad(node, Key("KnockbackSpeed"), KnockbackSpeed);
	(void)DoEZLoad(node, Key("KnockbackFalloff"), KnockbackFalloff);
	// The state is saved as an int, so it is read through one, and the member is assigned only
	// when the key was there.
	int32_t state = MyHurtState;
	if (DoEZLoad(node, Key("MyHurtState"), state))
		MyHurtState = static_cast<HurtState>(state);
	(void)DoEZLoad(node, Key("HurtFlashFreq"), HurtFlashFreq);
	(void)DoEZLoad(node, Key("NumHurtFrames"), NumHurtFrames);
	(void)DoEZLoad(node, Key("Killer"), Killer);
	(void)DoEZLoad(node, Key("MyHurtAnim"), MyHurtAnim);
	(void)DoEZLoad(node, Key("bWantsBossDying"), bWantsBossDying);
}

void NHealthComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	// Each definition appends its thresholds in file order, so the gathered list is sorted here in
	// one go. Fewer than two entries need no sorting.
	if (Thresholds.Count > 1)
		QuickSort(Thresholds.Data, Thresholds.Count, &NHealthComponent::CompareThresholds, nullptr);
}

// Puts the highest Value first: for 10 against 5 it returns -1, so 10 comes before 5. Equal values
// give 0, which leaves their order to QuickSort.
int NHealthComponent::CompareThresholds(const DamageThreshold* a, const DamageThreshold* b, void*)
{
	if (a == nullptr || b == nullptr)
		return 0;
	if (a->Value > b->Value)
		return -1;
	if (a->Value < b->Value)
		return 1;
	return 0;
}

NHashedString NHealthComponent::GetSerialDataTag()
{
	static const NHashedString tag("Health", false);
	return tag;
}

// These names must match the ones ApplyDefinitionData loads, or the value is lost on reload.
// Thresholds, HurtAnimLoop and bInteger are not written and come from the definition again. As
// "MaxHealth" is written along with "Health", a reloaded block does not trigger the raising of the
// maximum.
void NHealthComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, Key("Health"), Health);
	DoEZSave(block, Key("MaxHealth"), MaxHealth);
	DoEZSave(block, Key("Shield"), Shield);
	DoEZSave(block, Key("MyInvDuration"), MyInvDuration);
	DoEZSave(block, Key("MyStunDuration"), MyStunDuration);
	DoEZSave(block, Key("MyDyingDuration"), MyDyingDuration);
	DoEZSave(block, Key("RemInvTime"), RemInvTime);
	DoEZSave(block, Key("RemStunTime"), RemStunTime);
	DoEZSave(block, Key("bStunned"), bStunned);
	DoEZSave(block, Key("bFreezeWhenStunned"), bFreezeWhenStunned);
	DoEZSave(block, Key("bIsBoss"), bIsBoss);
	DoEZSave(block, Key("bIsWeakPoint"), bIsWeakPoint);
	DoEZSave(block, Key("KnockbackSpeed"), KnockbackSpeed);
	DoEZSave(block, Key("KnockbackFalloff"), KnockbackFalloff);
	DoEZSave(block, Key("MyHurtState"), static_cast<int>(MyHurtState));
	DoEZSave(block, Key("HurtFlashFreq"), HurtFlashFreq);
	DoEZSave(block, Key("NumHurtFrames"), static_cast<int>(NumHurtFrames));
	DoEZSave(block, Key("Killer"), Killer);
	DoEZSave(block, Key("MyHurtAnim"), MyHurtAnim);
	DoEZSave(block, Key("bWantsBossDying"), bWantsBossDying);
}

namespace
{
// The health a verb works on: the named entity's, passed on from a weak point.
NHealthComponent* ResolvedHealthFromToken(const NString& token, NHandle self, NHandle other)
{
	NHealthComponent* health = NLogicCore::ResolveFromToken<NHealthComponent>(token, self, other);
	return health != nullptr ? health->ResolveHealth(nullptr) : nullptr;
}

bool IsFullWord(const NString& token)
{
	return (token ^ "max") || (token ^ "cap") || (token ^ "full");
}

// Shared by the two maximum verbs. From a maximum of 6 and a value of 2, increasing gives 8 and
// setting gives 2. Without a value token nothing changes.
void SetOrIncMaxHealth(const NUtilVector<NString>& tokens, NHandle self, NHandle other, bool bIncrease)
{
	if (tokens.Count < 3)
		return;
	NHealthComponent* health = ResolvedHealthFromToken(tokens.Data[1], self, other);
	if (health == nullptr)
		return;
	const float value = NLogicCore::GetData(self, other, tokens.Data[2]).GetFloat();
	health->SetMaxHealth(bIncrease ? health->MaxHealth + value : value);
	// The reset comes after the new maximum is in place, so it works with that one and not the
	// old.
	if (tokens.Count > 3 && (tokens.Data[3] ^ "reset"))
		health->ResetHealth(NHandle());
}
} // namespace

void NHealthComponent::Act_Heal(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	NHealthComponent* health = ResolvedHealthFromToken(tokens.Data[1], self, other);
	if (health == nullptr)
		return;
	// With no amount token the heal still goes through Heal, with an amount of 0. A full word
	// stands for the target's whole maximum; other text is evaluated by GetData.
	float amount = 0.0f;
	if (tokens.Count >= 3)
		amount = IsFullWord(tokens.Data[2]) ? health->MaxHealth
		                                    : NLogicCore::GetData(self, other, tokens.Data[2]).GetFloat();
	// Heals travel in the same record as damage, with the amount in Damage and the acting entity
	// as Causer.
	DamageInstance heal;
	heal.Damage = amount;
	heal.Causer = self;
	health->Heal(heal);
}

void NHealthComponent::Act_HealCap(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	NHealthComponent* health = ResolvedHealthFromToken(tokens.Data[1], self, other);
	const float increase = tokens.Count >= 3 ? NLogicCore::GetData(self, other, tokens.Data[2]).GetFloat() : 0.0f;
	// The raised maximum stops at 32: 30 plus 1 gives 31, but 31 plus 4 gives 32.
	if (health != nullptr)
		health->SetMaxHealth(std::fmin(health->MaxHealth + increase, 32.0f));
	// A fourth token asks for a heal as well. Act_Heal expects its amount at index 2, so the
	// increase is erased from a copy of the tokens: "healcap", target, 2, "max" becomes "healcap",
	// target, "max". As the maximum was raised first, "max" here means the new one.
	if (tokens.Count > 3)
	{
		NUtilVector<NString> healTokens;
		healTokens = tokens;
		healTokens.erase(2, 1);
		Act_Heal(healTokens, self, other);
	}
}

void NHealthComponent::Act_SetMaxHealth(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	SetOrIncMaxHealth(tokens, self, other, false);
}

void NHealthComponent::Act_IncMaxHealth(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	SetOrIncMaxHealth(tokens, self, other, true);
}

void NHealthComponent::Act_Kill(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	// Takes the named entity's own health component; unlike healing, a kill is not passed on from
	// a weak point.
	NHealthComponent* victim = NLogicCore::ResolveFromToken<NHealthComponent>(tokens.Data[1], self, other);
	if (victim == nullptr)
		return;
	DamageInstance kill;
	kill.Target = victim->Owner != nullptr ? victim->Owner->GetHandle() : NHandle();
	kill.Causer = other;
	kill.Instigator = other;
	// The kill is credited to the outermost handler of the other entity if it has a handler
	// component, else to the entity it is based on, else to the other entity itself. Causer stays
	// the other entity in each case.
	if (NHandlerComponent* handler = Resolve<NHandlerComponent>(other.Get()))
		kill.Instigator = handler->GetOutermostHandler();
	else if (NBasingComponent* basing = Resolve<NBasingComponent>(other.Get()); basing != nullptr && basing->Base)
		kill.Instigator = basing->Base->GetHandle();
	// The maximum is cut to 1 and the health reset before Kill is called, so Kill does not meet
	// the entity's former maximum.
	victim->SetMaxHealth(1.0f);
	victim->ResetHealth(NHandle());
	victim->Kill(kill);
}

void NHealthComponent::Act_SetHurtAnim(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	// The name is set on the named entity's own health, without going through ResolveHealth, so a
	// weak point keeps its own hurt animation.
	if (NHealthComponent* health = NLogicCore::ResolveFromToken<NHealthComponent>(tokens.Data[1], self, other))
		health->MyHurtAnim = tokens.Data[2].GetHashed(false);
}

void NHealthComponent::Act_Damage(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// The word finds its health and reads its amount but deals nothing: hits come from the game's
	// own attackers, which fill a damage record with sides and knockback.
	if (tokens.Count < 2)
		return;
	NHealthComponent* health = ResolvedHealthFromToken(tokens.Data[1], self, other);
	if (health == nullptr || tokens.Count < 3)
		return;
	(void)NLogicCore::GetData(self, other, tokens.Data[2]);
}

void NHealthComponent::Act_IncShield(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	NHealthComponent* health = ResolvedHealthFromToken(tokens.Data[1], self, other);
	// The amount is added to the present shield: 2 with an amount of 3 hands 5 to SetShield.
	if (health != nullptr)
		health->SetShield(health->Shield + NLogicCore::GetData(self, other, tokens.Data[2]).GetFloat());
}

// Ties each action word to its handler. The handlers leave index 0 of the tokens alone and start
// reading at index 1.
void NHealthComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("heal", Act_Heal);
	NDefaultActionCallbacks::AddRow("healcap", Act_HealCap);
	NDefaultActionCallbacks::AddRow("setmaxhealth", Act_SetMaxHealth);
	NDefaultActionCallbacks::AddRow("incmaxhealth", Act_IncMaxHealth);
	NDefaultActionCallbacks::AddRow("kill", Act_Kill);
	NDefaultActionCallbacks::AddRow("sethurtanim", Act_SetHurtAnim);
	NDefaultActionCallbacks::AddRow("damage", Act_Damage);
	NDefaultActionCallbacks::AddRow("incshield", Act_IncShield);
}
