/*
 * Holds an entity's side as an integer and judges pairs of sides by a table look-up. The value is
 * set by name, from a definition or the "setallegiance" action, or by number from a save.
 * IsFriendly is the negation of IsEnemy for two present components, so a change to the table
 * alters both answers. AllegianceTest wraps them for the logic and adds a third answer for
 * entities without a side.
 */
#include "components/NAllegianceComponent.h"

#include "core/NEntity.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NAllegianceComponent::CreationRow{&NComponentTableRow::Handle<NAllegianceComponent>,
                                                           {"Allegiance", "Alleg"}};

namespace
{
// Rows: own side; columns: other's side.
constexpr bool EnemyTable[5][5] = {
    {false, true, true, true, true},  // none
    {true, false, true, true, false}, // player
    {true, true, false, true, false}, // enemy
    {true, true, true, false, true},  // environment
    {true, true, false, true, false}, // passive
};

const NHashedString& MyAllegianceKey()
{
	static const NHashedString key("MyAllegiance", false);
	return key;
}
} // namespace

NAllegianceComponent::NAllegianceComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NAllegianceComponent::SetAllegiance(NHashedString name)
{
	static const NHashedString names[] = {NHashedString("None", false),    NHashedString("Player", false),
	                                      NHashedString("Enemy", false),   NHashedString("Environmental", false),
	                                      NHashedString("Passive", false), NHashedString("PassiveEnemy", false)};
	static const int32_t values[] = {Allegiance_None,          Allegiance_Player,  Allegiance_Enemy,
	                                 Allegiance_Environmental, Allegiance_Passive, Allegiance_Passive};
	// The two arrays run in parallel and the bound 6 is their length, so a new name needs an entry
	// in both and a higher bound. "Passive" and "PassiveEnemy" both give 4, so a save can't tell
	// them apart.
	for (int i = 0; i < 6; ++i)
	{
		if (name == names[i])
		{
			MyAllegiance = values[i];
			return;
		}
	}
}

bool NAllegianceComponent::IsEnemy(NAllegianceComponent* own, NAllegianceComponent* other)
{
	if (own == nullptr || other == nullptr)
		return false;
	const int32_t mine = own->MyAllegiance;
	const int32_t theirs = other->MyAllegiance;
	// A loaded number can be anything, so it is checked before it indexes the table. Two entities
	// with 7 are not enemies; 7 against 1 are.
	if (mine < 0 || mine > 4 || theirs < 0 || theirs > 4)
		return mine != theirs;
	// The first index is the judge's side: environment (3) judging passive (4) reads row 3, column
	// 4, which is true, while player (1) judging passive reads false.
	return EnemyTable[mine][theirs];
}

bool NAllegianceComponent::IsFriendly(NAllegianceComponent* own, NAllegianceComponent* other)
{
	if (own == nullptr || other == nullptr)
		return true;
	return !IsEnemy(own, other);
}

void NAllegianceComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                               bool bFromSave)
{
	static const NHashedString NameKey("Name", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	// The name goes first so that a stored number can replace it: "Enemy" sets 2, and a
	// "MyAllegiance" of 1 then leaves the player's side.
	if (const NString* name = node.KeyValues(NameKey))
		SetAllegiance(name->GetHashed(false));
	(void)DoEZLoad(node, MyAllegianceKey(), MyAllegiance);
}

NHashedString NAllegianceComponent::GetSerialDataTag()
{
	static const NHashedString tag("Allegiance", false);
	return tag;
}

void NAllegianceComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, MyAllegianceKey(), static_cast<int>(MyAllegiance));
}

int NAllegianceComponent::AllegianceTest(NEntity* self, NEntity* other, bool bFriendly)
{
	NAllegianceComponent* mine = Resolve<NAllegianceComponent>(self);
	NAllegianceComponent* theirs = Resolve<NAllegianceComponent>(other);
	// Must come before the judgement, because IsFriendly answers true for a null component and
	// IsEnemy false, which would hide that a side is missing.
	if (mine == nullptr || theirs == nullptr)
		return -1;
	return (bFriendly ? IsFriendly(mine, theirs) : IsEnemy(mine, theirs)) ? 1 : 0;
}

void NAllegianceComponent::Act_SetAllegiance(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// Token 1 names the entity and token 2 the side, so three tokens are needed before either is
	// read.
	if (tokens.Count < 3)
		return;
	if (NAllegianceComponent* allegiance =
	        NLogicCore::ResolveFromToken<NAllegianceComponent>(tokens.Data[1], self, other))
		allegiance->SetAllegiance(tokens.Data[2].GetHashed(false));
}

void NAllegianceComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("setallegiance", Act_SetAllegiance);
}
