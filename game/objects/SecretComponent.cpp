#include "objects/SecretComponent.h"

const NComponentTableRow SecretComponent::CreationRow{&NComponentTableRow::Handle<SecretComponent>, {"Secret"}};

SecretComponent::SecretComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString SecretComponent::GetSerialDataTag()
{
	static const NHashedString tag("Secret", false);
	return tag;
}

void SecretComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
