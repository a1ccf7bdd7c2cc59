/*
 * Keeps a block passable until a contact from below turns it solid. PostLoad restores the drawn
 * state and installs the contact handler, and the handler calls Pop when a contact qualifies.
 * Drawing and blocking share one bool in the entity's data component, read through IsVisible and
 * written by Pop, so both follow the same stored state.
 */
#include "objects/PopComponent.h"

#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "presentation/NRenderableComponent.h"

const NComponentTableRow PopComponent::CreationRow{&NComponentTableRow::Handle<PopComponent>, {"Pop"}};

namespace
{
const NHashedString& VisibleName()
{
	static const NHashedString name("POPCOMPVIS", false);
	return name;
}

GenericData BoolValue(bool value)
{
	GenericData data;
	data.Type = GenDataType_Bool;
	data.Data.Bool = value;
	return data;
}
} // namespace

PopComponent::PopComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void PopComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(Owner))
		renderable->SetVisibility(IsVisible());
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	NCollisionInterface* active = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	if (active == nullptr || !active->IsA(NCollisionInstance::StaticGetClassName()))
		return;
	NCollisionInstance* instance = static_cast<NCollisionInstance*>(active);
	// Emptied first, so no earlier handler has a say and a second PostLoad does not leave this one
	// in the list twice.
	instance->dIBlockOtherResult.Functions.free();
	instance->dIBlockOtherResult.Functions.push(&PopComponent::BlocksOtherResult);
}

NHashedString PopComponent::GetSerialDataTag()
{
	static const NHashedString tag("Pop", false);
	return tag;
}

void PopComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

bool PopComponent::IsVisible()
{
	NDataComponent* data = Resolve<NDataComponent>(Owner);
	if (data == nullptr)
		return false;
	GenericData value;
	if (data->HasValue(VisibleName()) && data->GetValue(VisibleName(), value))
		return value.GetBool();
	data->CreateMappedValue(VisibleName());
	(void)data->SetValue(VisibleName(), BoolValue(false));
	return false;
}

void PopComponent::Pop()
{
	static const NHashedString PopEvent("OnPop", false);
	// The state is stored before the event runs, so an OnPop handler that asks IsVisible gets true
	// when there is a data component.
	if (NDataComponent* data = Resolve<NDataComponent>(Owner))
	{
		if (!data->HasValue(VisibleName()))
			data->CreateMappedValue(VisibleName());
		(void)data->SetValue(VisibleName(), BoolValue(true));
	}
	if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(Owner))
		renderable->SetVisibility(true);
	RunEvent(PopEvent, GetHandle(), NHandle());
}

bool PopComponent::BlocksOtherResult(NCollisionInterface* own, NCollisionInterface*, const NCollisionResult& result)
{
	// Asking for the revealed state first keeps a later contact from running Pop again.
	PopComponent* pop = Resolve<PopComponent>(own);
	if (pop != nullptr && pop->IsVisible())
		return true;
	const NVec3& n = result.Normal;
	const NVec3& up = NPhysicsGlobals::WorldUp;
	const float d = n.x * up.x + n.y * up.y + n.z * up.z;
	// With WorldUp (0, 1, 0), a normal of (0, -1, 0) gives d = -1 and reveals the block; a side
	// contact gives 0 and passes. The negated comparison also lets a NaN pass.
	if (!(d < RevealThreshold))
		return false;
	if (pop != nullptr)
		pop->Pop();
	return true;
}
