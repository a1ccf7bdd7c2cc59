#pragma once

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCachedControlString;
class NEntity;

// Using doors, both sides of it. On the user (the player) it finds the door in reach (Update), draws
// the bound "Enter" input as a prompt over it (Render) and uses it (Frob); the user's owner drives
// it, it does not tick. On a door it decides whether a user may use it and runs its definition event
// "OnFrobbed" when one does. Reads no keys of its own (the events only) and saves nothing.
class DoorComponent : public NSerialComponent
{
	NRTTI_DECLARE(DoorComponent, NSerialComponent)

public:
	using FrobTest = NDelegate<bool, NEntity*, NHandle>;
	using FrobNotice = NDelegate<VOID_TYPE, NEntity*, NHandle>;

	explicit DoorComponent(EEnforcement);
	// Releases the cached prompt text.
	~DoorComponent() override;

	// "Door".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The door this owner can use now: the entity owning the first primitive (in the collision space's
	// order) that the probe, placed at the owner's simulated position, overlaps under FrobFilterMask,
	// when that entity has a door component and both sides' tests agree. None when the owner lacks its
	// collision, spatial or facing component or the probe; no distance or facing test is made.
	NHandle FindBestFrobbable();
	// BestFrobbable = FindBestFrobbable().
	void Update();
	// Uses the door in BestFrobbable: its dOnFrobbed functions, then its "OnFrobbed" event, with this
	// owner as the user. False, and nothing run, when BestFrobbable no longer resolves; true otherwise.
	// The tests of the last Update are not repeated.
	bool Frob();
	// This door is used by user: dOnFrobbed's functions in order, then the "OnFrobbed" event.
	void FrobbedBy(NHandle user);
	// dCanFrob's answer for (owner, other); true while it has no functions.
	bool CanFrob(NHandle other);
	// dCanBeFrobbedBy's answer for (owner, user); true while it has no functions.
	bool CanBeFrobbedBy(NHandle user);
	// Draws the text of the input bound to "Enter" of "Gameplay" over BestFrobbable with the game's
	// in-game font, seen through the owner's camera: centred on the door's screen position + 32 in y,
	// in (248, 248, 248) with a black copy one unit right and down queued first. Nothing when the
	// door, its spatial component, the owner's camera or the font is missing (and in the build
	// without a renderer).
	void Render();

	// The owner's collision primitive that serves as the probe (only the user's component probes).
	NHashedString FrobPrimitiveName;
	// A primitive is a candidate only when its collision filter type shares a bit with this mask.
	uint32_t FrobFilterMask = ~(0x2u | 0x10u | 0x800u);
	FrobTest dCanFrob;
	FrobTest dCanBeFrobbedBy;
	FrobNotice dOnFrobbed;
	// The door the last Update found.
	NHandle BestFrobbable;
	// The prompt's text; made by the first Render (the build without a renderer never makes it).
	NCachedControlString* EnterPrompt = nullptr;

	// The definition tag "Door".
	static const NComponentTableRow CreationRow;

private:
	// Deletes EnterPrompt; lives beside Render.
	void ReleasePrompt();
};
