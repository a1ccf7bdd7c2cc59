#pragma once

#include "core/NMat4.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's animation sequences. Reads the events of its block; saves nothing yet.
class NAnimComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAnimComponent, NSerialComponent)

public:
	explicit NAnimComponent(EEnforcement);
	~NAnimComponent() override = default;

	// The current frame's quad placement; the identity without a current frame (frames are not built
	// yet, so always the identity).
	NMat4 GetWorldMatrix();
	// The current frame's rectangle of the sheet; the identity without a current frame.
	NMat4 GetTextureMatrix();

	// Plays the named sequence (restart rewinds it; a rate of -1 keeps the sequence's own). Sequences
	// are not built yet, so nothing plays.
	void Play(NHashedString name, bool restart, float rate = -1.0f);
	// Stops the named sequence (reset rewinds it).
	void Stop(NHashedString name, bool reset);
	// Stops every sequence but the named ones.
	void StopAllExcept(NUtilVector<NHashedString> names, bool reset);

	// "Anim".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Anim", "Animate", "Animation".
	static const NComponentTableRow CreationRow;
};
