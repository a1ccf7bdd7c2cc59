#include "components/NPickupComponent.h"

#include "core/NEntity.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NPresentationLinks.h"

const NComponentTableRow NPickupComponent::CreationRow{&NComponentTableRow::Handle<NPickupComponent>, {"Pickup"}};

NPickupComponent::NPickupComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NPickupComponent::GetSerialDataTag()
{
	static const NHashedString tag("Pickup", false);
	return tag;
}

void NPickupComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void NPickupComponent::PickedUpBy(NEntity* carrier)
{
	NEntity* owner = Owner;
	if (carrier == nullptr || owner == nullptr || carrier == owner)
		return;
	NSpatialComponent* mine = owner->GetComponent<NSpatialComponent>();
	NSpatialComponent* theirs = carrier->GetComponent<NSpatialComponent>();
	if (mine != nullptr && theirs != nullptr)
	{
		mine->Game_Curr.Position = theirs->Game_Curr.Position + NPhysicsGlobals::WorldUp * CarryHeight;
		mine->Init();
	}
	if (NBasingComponent* basing = owner->GetComponent<NBasingComponent>())
	{
		basing->TryBaseOn(::GetHandle(carrier));
		if (basing->Base == carrier)
			basing->HardAttach();
	}
	if (NPhysicsComponent* physics = owner->GetComponent<NPhysicsComponent>())
		physics->bPhysicsDisabled = true;
	NPresentationLinks::Get().SetShadowStatic(owner, false);
}

namespace
{
// "pickup": self is carried by other, when self can be picked up and other is an entity.
void Act_Pickup(const NUtilVector<NString>&, NHandle self, NHandle other)
{
	NPickupComponent* pickup = Resolve<NPickupComponent>(self.Get());
	NEntity* carrier = Cast<NEntity>(other.Get());
	if (pickup != nullptr && carrier != nullptr)
		pickup->PickedUpBy(carrier);
}
} // namespace

void NPickupComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("pickup", Act_Pickup);
}
