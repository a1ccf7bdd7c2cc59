/*
 * Gives a data-free component its identity tag; saving adds nothing to the block.
 */
#include "objects/WeakComponent.h"

WeakComponent::WeakComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString WeakComponent::GetSerialDataTag()
{
	static const NHashedString tag("Weak", false);
	return tag;
}

void WeakComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
