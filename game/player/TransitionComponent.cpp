/*
 * Ties the component to the creation-table name "Transition", which its serial tag repeats; saving
 * leaves the block and the string list untouched, so SavedPosition is not written out.
 */
#include "player/TransitionComponent.h"

const NComponentTableRow TransitionComponent::CreationRow{&NComponentTableRow::Handle<TransitionComponent>,
                                                          {"Transition"}};

TransitionComponent::TransitionComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString TransitionComponent::GetSerialDataTag()
{
	static const NHashedString tag("Transition", false);
	return tag;
}

void TransitionComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
