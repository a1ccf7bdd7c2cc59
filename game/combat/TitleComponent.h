#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The displayable name and archetype line of its entity, as keys into the localised string tables:
// the HUD's target bar, the boss intro, the script literal "pname" and the save-slot screen ask for
// them. Read from the definition ("Title"{"Text", "Section", "Archetype"{"Text"}}); saves nothing, so
// the keys come back from the definition when the entity is built again. Main thread only.
class TitleComponent : public NSerialComponent
{
	NRTTI_DECLARE(TitleComponent, NSerialComponent)

public:
	explicit TitleComponent(EEnforcement);
	~TitleComponent() override = default;

	// The base's, then "Text" and "Section" of the block and "Text" of its first "Archetype" child;
	// each absent key leaves its field as it was.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "Title".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The title and the archetype through the game's "Strings" lookup (the kernel's table, then the
	// campaign's, else the game's miss text); empty without a game.
	NString GetTitle() const;
	NString GetArchetype() const;
	// The title in the string table of that name, straight from the localisation manager.
	NString GetTitleInSource(NHashedString source) const;

	// The player's title for the script literal "pname": false when the player has no title component.
	static bool QueryPlayerTitle(NHandle player, NString& title);

	NHashedString TitleSection;
	NHashedString TitleKey;
	NHashedString ArchetypeKey;

	// The definition tag "Title".
	static const NComponentTableRow CreationRow;
};
