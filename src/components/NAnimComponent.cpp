#include "components/NAnimComponent.h"

const NComponentTableRow NAnimComponent::CreationRow{&NComponentTableRow::Handle<NAnimComponent>,
                                                     {"Anim", "Animate", "Animation"}};

NAnimComponent::NAnimComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAnimComponent::GetSerialDataTag()
{
	static const NHashedString tag("Anim", false);
	return tag;
}

void NAnimComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NMat4 NAnimComponent::GetWorldMatrix()
{
	return CreateScaleMatrix(1.0f);
}

NMat4 NAnimComponent::GetTextureMatrix()
{
	return CreateScaleMatrix(1.0f);
}

void NAnimComponent::Play(NHashedString, bool, float) {}

void NAnimComponent::Stop(NHashedString, bool) {}

void NAnimComponent::StopAllExcept(NUtilVector<NHashedString>, bool) {}
