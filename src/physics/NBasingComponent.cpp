#include "physics/NBasingComponent.h"

#include "core/NEntity.h"

const NComponentTableRow NBasingComponent::CreationRow{&NComponentTableRow::Handle<NBasingComponent>,
                                                       {"Base", "Basing"}};

NBasingComponent::NBasingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NBasingComponent::~NBasingComponent()
{
	TryUnbaseChildren(true);
	TryUnbase(true);
}

void NBasingComponent::AddBased(NEntity* rider)
{
	if (rider == nullptr || Owner == nullptr)
		return;
	NBasingComponent* riderBasing = rider->GetComponent<NBasingComponent>();
	if (riderBasing == nullptr || riderBasing->BasedOn == Owner)
		return;
	riderBasing->TryUnbase(true);
	riderBasing->BasedOn = Owner;
	BasedEntities.push(rider);
}

void NBasingComponent::TryUnbaseChildren(bool)
{
	for (uint32_t i = 0; i < BasedEntities.Count; ++i)
	{
		if (BasedEntities.Data[i] == nullptr)
			continue;
		if (NBasingComponent* riderBasing = BasedEntities.Data[i]->GetComponent<NBasingComponent>())
			riderBasing->BasedOn = nullptr;
	}
	BasedEntities.clear();
}

void NBasingComponent::TryUnbase(bool)
{
	NEntity* base = BasedOn;
	BasedOn = nullptr;
	if (base == nullptr)
		return;
	NBasingComponent* baseBasing = base->GetComponent<NBasingComponent>();
	if (baseBasing == nullptr)
		return;
	NUtilVector<NEntity*>& riders = baseBasing->BasedEntities;
	for (uint32_t i = 0; i < riders.Count; ++i)
	{
		if (riders.Data[i] != Owner)
			continue;
		for (uint32_t j = i + 1; j < riders.Count; ++j)
			riders.Data[j - 1] = riders.Data[j];
		riders.setSize(riders.Count - 1);
		return;
	}
}

NHashedString NBasingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Basing", false);
	return tag;
}

void NBasingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
