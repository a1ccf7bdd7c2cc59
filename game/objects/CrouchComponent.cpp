/*
 * Ties the component to its definition tag; the empty CollateSerialData keeps Posture, a momentary
 * value, out of the saved data.
 */
#include "objects/CrouchComponent.h"

const NComponentTableRow CrouchComponent::CreationRow{&NComponentTableRow::Handle<CrouchComponent>, {"Crouch"}};

CrouchComponent::CrouchComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString CrouchComponent::GetSerialDataTag()
{
	static const NHashedString tag("Crouch", false);
	return tag;
}

void CrouchComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
