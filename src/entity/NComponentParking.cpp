#include "entity/NComponentParking.h"

#include "core/NComponent.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "entity/NLogicCore.h"

NUtilVector<NComponent*> NComponentParking::Parked;

void NComponentParking::RemoveAllComponents(NEntity* entity)
{
	if (entity == nullptr)
		return;
	if (NLogicCallScope::Depth == 0)
	{
		entity->RemoveAllComponents();
		return;
	}
	ParkAllComponents(entity);
}

void NComponentParking::ParkAllComponents(NEntity* entity)
{
	if (entity == nullptr)
		return;
	for (NUtilMapIter<NComponent*, NHashedString> it(entity->ComponentMap); it.IsValid(); it.next())
		ParkComponent(it.GetValue());
	entity->ComponentMap.clear();
}

void NComponentParking::ParkComponent(NComponent* component)
{
	if (component == nullptr || IsParked(component))
		return;
	Parked.push(component);
	// A parked component is out of play: its ticks stop now, not when it is deleted.
	if (NTickableBase* tickable = dynamic_cast<NTickableBase*>(component))
		tickable->SetSuppressTick(true);
}

bool NComponentParking::IsParked(const NComponent* component)
{
	for (uint32_t i = 0; i < Parked.Count; ++i)
	{
		if (Parked.Data[i] == component)
			return true;
	}
	return false;
}

void NComponentParking::DeleteParked()
{
	// A destructor may park further components; take them from the end until none is left.
	while (Parked.Count > 0)
	{
		NComponent* component = Parked.Data[Parked.Count - 1];
		Parked.setSize(Parked.Count - 1);
		delete component;
	}
}
