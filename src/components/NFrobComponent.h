#pragma once

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCachedControlString;
class NEntity;

// Interacting with ("frobbing") an object in the world, both sides of it. On the frobber it finds,
// in front of its entity, the entity to interact with (Update), draws the prompt over it (Render)
// and interacts with it (Frob); the frobber's owner drives it, it does not tick. On a frobbable
// entity it decides whether a frobber may interact with it and raises "OnFrobbed" when one does.
//
// Definition keys: "Offset" (float, the prompt's vertical shift over this entity) and "bFrobbable"
// in the block's "EZNode" child. The save block holds "bFrobbable" only while it is false.
class NFrobComponent : public NSerialComponent
{
	NRTTI_DECLARE(NFrobComponent, NSerialComponent)

public:
	using FrobTest = NDelegate<bool, NEntity*, NHandle>;
	using FrobNotice = NDelegate<VOID_TYPE, NEntity*, NHandle>;

	explicit NFrobComponent(EEnforcement);
	// Releases the cached prompt text.
	~NFrobComponent() override;

	// The events (among them "OnFrobbed"), then "Offset", then "bFrobbable".
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "Frob".
	NHashedString GetSerialDataTag() override;
	// "bFrobbable" false when it is false; nothing otherwise.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The entity to prompt for: the first thing the FrobPrimitive meets when swept FrobDistance along
	// the facing (or, when the sweep meets nothing, the first thing it overlaps), when that is an
	// entity with a frob component that this one may frob and that may be frobbed by it. None when
	// the owner lacks its collision, spatial or facing component or the primitive.
	NHandle FindBestFrobbable();
	// BestFrobbable = FindBestFrobbable().
	void Update();
	// Frobs BestFrobbable; true when it still exists afterwards. False, and nothing raised, when it
	// does not exist.
	bool Frob();
	// Tells FrobbedDelegate, then runs "OnFrobbed" with (this component, the frobber or none).
	void FrobbedBy(NHandle frobber);
	// CanFrobDelegate's answer for (owner, candidate); true while it has no entries.
	bool CanFrob(NHandle candidate);
	// CanBeFrobbedByDelegate's answer for (owner, frobber); bFrobbable while it has no entries.
	bool CanBeFrobbedBy(NHandle frobber);
	// Draws the prompt over BestFrobbable with the game's in-game font, seen through the owner's
	// camera; nothing when a piece is missing.
	void Render();

	// The engine's creation-table row: "Frob".
	static const NComponentTableRow CreationRow;
	// The action row of "frob" entity enable|disable.
	static void AddActionRows();

	// Length of the search sweep, in world units.
	float FrobDistance = 1.0f;
	// The owner's collision primitive that the search sweeps; the default name names none.
	NHashedString FrobPrimitive;
	// Added to the prompt's vertical screen position when this entity is the one prompted for.
	float Offset = 0.0f;
	FrobTest CanFrobDelegate;
	FrobTest CanBeFrobbedByDelegate;
	FrobNotice FrobbedDelegate;
	// The entity the last search found.
	NHandle BestFrobbable;
	// The prompt's text: the input bound to "Interact" of "Gameplay"; made by the first Render (the
	// build without a renderer never makes it).
	NCachedControlString* PromptString = nullptr;
	// Collision filter mask of the search.
	uint32_t FrobFilter = ~(0x2u | 0x10u | 0x800u);
	// Whether frobbers may frob this entity while CanBeFrobbedByDelegate has no entries.
	bool bFrobbable = true;

private:
	// Deletes PromptString; lives beside Render.
	void ReleasePrompt();
};
