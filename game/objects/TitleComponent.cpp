/*
 * Backs an entity component that can be created by its definition tag and that carries an identity
 * but no state.
 */
#include "objects/TitleComponent.h"

const NComponentTableRow TitleComponent::CreationRow{&NComponentTableRow::Handle<TitleComponent>, {"Title"}};

TitleComponent::TitleComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString TitleComponent::GetSerialDataTag()
{
	static const NHashedString tag("Title", false);
	return tag;
}

void TitleComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
