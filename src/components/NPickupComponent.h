#pragma once

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Lets the entity be carried above another, thrown, sent to an inventory and taken out of it. Every
// operation acts on the owner entity, the carried object. Carrying is hard basing: the owner rides
// CarryOffset (along z, whatever the world's up) from its carrier with its physics disabled. Has no
// settings or state and saves nothing.
//
// Each operation needs the owner's spatial and basing components and the other entity's; a step
// that needs a missing one is skipped. A missing physics or shadow component is skipped too.
class NPickupComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPickupComponent, NSerialComponent)

public:
	explicit NPickupComponent(EEnforcement);
	~NPickupComponent() override = default;

	// "Pickup".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The owner becomes carried by carrier: it leaves the base it stood on (a base other than the
	// carrier would otherwise keep it among its riders), rides hard-attached on the carrier, is
	// listed once among the carrier's riders (without a basing event), plays "Pickup" and has its
	// physics disabled. Nothing for a null carrier or the owner itself.
	void PickedUpBy(NEntity* carrier);
	// The owner flies off along the thrower's x axis: velocity x axis * 3 * strength plus
	// (0, 0, 1.5 * strength), 0.1 higher, off its base, one bounce left, "Throw" played and physics on.
	void ThrownBy(NEntity* thrower, float strength);
	// The owner is parked off the world: off its base, at z 10000, not ticking and out of the game's
	// dynamic entity list, so that clearing the dynamic entities spares it.
	void SentToInventoryBy(NEntity* carrier);
	// The owner comes back carried: into the dynamic list, one unit along the carrier's x axis from
	// it, hard-attached on it as by PickedUpBy, ticking again. No sound; physics is left as it is.
	void RetrievedFromInventoryBy(NEntity* carrier);

	// The action row of "pickup".
	static void AddActionRows();

	// Where a carried entity rides relative to its carrier.
	static constexpr float CarryHeight = 1.8f;
	// The height a stowed entity is parked at.
	static constexpr float StowedHeight = 10000.0f;

	// Plays the named sound once at volume; false (and nothing heard) when the sound is not
	// registered or the build has no audio.
	static bool PlayAtVolume(const NHashedString& name, float volume);

	// The engine's creation-table row: "Pickup".
	static const NComponentTableRow CreationRow;

private:
	// Rides hard-attached on carrier at CarryOffset and is listed among its riders without an event.
	void AttachTo(NEntity* carrier);
};
