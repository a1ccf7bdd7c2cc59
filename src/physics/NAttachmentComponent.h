#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Makes the entity follow the entity it rides on, its parent (the basing component's Base): each
// fixed step the child takes the parent's facing and is put at the parent's position plus the
// hard-attach target in all four spatial states (optionally at RelZ above the parent); each fixed step
// and rendered frame sub-palette names pass between the two and the child takes the parent's
// visibility. Ticks at priority 100, after the spatial components. Made by the tags "Attach" and
// "Attachment"; its block is "Attachment"; saves nothing.
class NAttachmentComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NAttachmentComponent, NSerialComponent)

public:
	explicit NAttachmentComponent(EEnforcement);
	~NAttachmentComponent() override = default;

	// The Base of the entity's basing component; null without one.
	NEntity* GetParent();
	// The per-tick copy; positions and facing only when mask has the fixed-step bit 2.
	void Inherit(float dt, unsigned char mask);

	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Inherit.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// The generic part, then "Transmit", "RelZ", "InheritSubpalette", "OverrideOnly".
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& args, bool fromSave) override;
	// "Attachment".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Attach", "Attachment".
	static const NComponentTableRow CreationRow;

	bool Transmit = false;
	bool InheritSubpalette = true;
	bool OverrideOnly = false;
	bool bHasRelZ = false;
	float RelZ = 0.0f;
};
