#pragma once

#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The side the entity fights on. IsEnemy and IsFriendly are the only judgement of sides: health and
// mana take damage only from enemies, and the logic's "Enemy" and "Friend" words ask them. Saved as
// "MyAllegiance" in the block "Allegiance".
class NAllegianceComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAllegianceComponent, NSerialComponent)

public:
	enum : int32_t
	{
		Allegiance_None = 0,
		Allegiance_Player = 1,
		Allegiance_Enemy = 2,
		Allegiance_Environmental = 3,
		Allegiance_Passive = 4,
	};

	explicit NAllegianceComponent(EEnforcement);
	~NAllegianceComponent() override = default;

	// "None", "Player", "Enemy", "Environmental", "Passive" or "PassiveEnemy" (any case) sets its
	// value; any other name leaves MyAllegiance as it is.
	void SetAllegiance(NHashedString name);

	// Whether other is an enemy as seen from own's side; false when either is null. The table is not
	// symmetric (a passive entity counts the player as an enemy, not the reverse); values outside 0
	// to 4 are enemies exactly when they differ.
	static bool IsEnemy(NAllegianceComponent* own, NAllegianceComponent* other);
	// True when either is null; otherwise !IsEnemy(own, other).
	static bool IsFriendly(NAllegianceComponent* own, NAllegianceComponent* other);

	// Events, then "Name" (SetAllegiance), then the saved "MyAllegiance", which wins.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Allegiance".
	NHashedString GetSerialDataTag() override;
	// "MyAllegiance" as an integer.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The action row of "setallegiance".
	static void AddActionRows();
	// The logic's side test for its "Enemy" and "Friend" words: -1 when either entity lacks an
	// allegiance component, else 1 when IsFriendly (bFriendly) or IsEnemy (!bFriendly) holds, else 0.
	static int AllegianceTest(NEntity* self, NEntity* other, bool bFriendly);
	// "setallegiance" entity name.
	static void Act_SetAllegiance(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// The engine's creation-table row: "Allegiance", "Alleg".
	static const NComponentTableRow CreationRow;

	int32_t MyAllegiance = Allegiance_None;
};
