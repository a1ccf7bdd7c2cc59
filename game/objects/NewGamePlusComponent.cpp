#include "objects/NewGamePlusComponent.h"

const NComponentTableRow NewGamePlusComponent::CreationRow{&NComponentTableRow::Handle<NewGamePlusComponent>,
                                                           {"NewGamePlus"}};

NewGamePlusComponent::NewGamePlusComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NewGamePlusComponent::GetSerialDataTag()
{
	static const NHashedString tag("NewGamePlus", false);
	return tag;
}

void NewGamePlusComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
