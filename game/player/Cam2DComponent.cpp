#include "player/Cam2DComponent.h"

const NComponentTableRow Cam2DComponent::CreationRow{&NComponentTableRow::Handle<Cam2DComponent>, {"Cam2D"}};

Cam2DComponent::Cam2DComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString Cam2DComponent::GetSerialDataTag()
{
	static const NHashedString tag("Cam2D", false);
	return tag;
}

void Cam2DComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
