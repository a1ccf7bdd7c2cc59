#include "components/NCameraComponent.h"

const NComponentTableRow NCameraComponent::CreationRow{&NComponentTableRow::Handle<NCameraComponent>,
                                                       {"Cam", "Camera"}};

NCameraComponent::NCameraComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NCameraComponent::GetSerialDataTag()
{
	static const NHashedString tag("Camera", false);
	return tag;
}

void NCameraComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NMat4 NCameraComponent::GetModifiedViewProj()
{
	return CurrentCamera != nullptr ? CurrentCamera->getViewProjMatrix() : CreateScaleMatrix(1.0f);
}
