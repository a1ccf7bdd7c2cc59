#include "presentation/NSpriteComponent.h"

const NComponentTableRow NSpriteComponent::CreationRow{&NComponentTableRow::Handle<NSpriteComponent>, {"Sprite"}};

NSpriteComponent::NSpriteComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NSpriteComponent::GetSerialDataTag()
{
	static const NHashedString tag("Sprite", false);
	return tag;
}

void NSpriteComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
