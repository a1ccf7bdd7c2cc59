/*
 * Registers the player and AI controller components in the creation table and names their save
 * blocks, using the same text for both purposes in each class.
 */
#include "components/NControllerComponent.h"

const NComponentTableRow NPlayerControllerComponent::CreationRow{
    &NComponentTableRow::Handle<NPlayerControllerComponent>, {"PlayerController"}};

NHashedString NPlayerControllerComponent::GetSerialDataTag()
{
	// Built on the first call only; later calls return a copy of it.
	static const NHashedString tag("PlayerController", false);
	return tag;
}

void NPlayerControllerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

const NComponentTableRow NAIControllerComponent::CreationRow{&NComponentTableRow::Handle<NAIControllerComponent>,
                                                             {"AIController"}};

NHashedString NAIControllerComponent::GetSerialDataTag()
{
	static const NHashedString tag("AIController", false);
	return tag;
}

// Leaves the block and strings untouched, since this component has no state to save.
void NAIControllerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
