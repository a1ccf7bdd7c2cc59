/*
 * Shows the least a serial component overrides: loading passes straight to the base, the tag is
 * constant, saving leaves both arguments untouched.
 */
#include "objects/_SampleComponent.h"

_SampleComponent::_SampleComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void _SampleComponent::PostLoad(NHandle creator, bool hadSavedData)
{
	NSerialComponent::PostLoad(creator, hadSavedData);
}

NHashedString _SampleComponent::GetSerialDataTag()
{
	static const NHashedString tag("_Sample", false);
	return tag;
}

void _SampleComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
