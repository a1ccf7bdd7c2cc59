/*
 * Gives components their basic behaviour: an empty owner hook and a comparison that orders them by
 * SortKey.
 */
#include "core/NComponent.h"

NComponent::NComponent(EEnforcement) : NRTTIBase(EEnforcement_None) {}

NComponent::~NComponent() = default;

void NComponent::OnSetOwner() {}

int NComponent::CompareComponents(NComponent* const* a, NComponent* const* b, void*)
{
	if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr)
		return 0;
	return (*a)->SortKey - (*b)->SortKey;
}
