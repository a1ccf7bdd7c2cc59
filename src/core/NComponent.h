#pragma once

#include <cstdint>

#include "core/NRTTIBase.h"

class NEntity;

// A part of an entity. It belongs to one owner entity, which creates it (AddComponent), finds it
// by class and deletes it; a component never deletes its owner. Other entities and components
// are referred to by NHandle, the owner by the Owner pointer.
class NComponent : public NRTTIBase
{
	NRTTI_DECLARE(NComponent, NRTTIBase)

public:
	explicit NComponent(EEnforcement);
	~NComponent() override;

	// Runs once, right after Owner is set and before the component is entered in the owner's
	// map (so looking up its own class from here does not find it yet). Does nothing here.
	virtual void OnSetOwner();

	// Sort order for the per-component steps after building: SortKey of a minus SortKey of b
	// (lower first); 0 when either pointer or either component is null. userData is ignored.
	static int CompareComponents(NComponent* const* a, NComponent* const* b, void* userData);

	// The owning entity; null until the component is added, and null again when the entity was
	// destroyed while the component waited to be deleted (parked by logic still running).
	NEntity* Owner = nullptr;
	// 0 unless a component class sets another value in its constructor.
	int32_t SortKey = 0;
};
