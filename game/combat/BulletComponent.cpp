#include "combat/BulletComponent.h"

const NComponentTableRow BulletComponent::CreationRow{&NComponentTableRow::Handle<BulletComponent>, {"Bullet"}};

BulletComponent::BulletComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString BulletComponent::GetSerialDataTag()
{
	static const NHashedString tag("Bullet", false);
	return tag;
}

void BulletComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
