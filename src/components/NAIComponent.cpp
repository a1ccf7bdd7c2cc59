#include "components/NAIComponent.h"

#include "components/NFacingComponent.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NAIComponent::CreationRow{&NComponentTableRow::Handle<NAIComponent>, {"AI"}};

NAIComponent::NAIComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAIComponent::GetSerialDataTag()
{
	static const NHashedString tag("AI", false);
	return tag;
}

void NAIComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

bool NAIComponent::FacingPlayer() const
{
	NEntity* player = NLogicHooks::GetPlayerHandle != nullptr
	                      ? NLogicCore::GetEntityFromHandle(NLogicHooks::GetPlayerHandle())
	                      : nullptr;
	NSpatialComponent* mine = Resolve<NSpatialComponent>(Owner);
	NSpatialComponent* theirs = Resolve<NSpatialComponent>(player);
	NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (mine == nullptr || theirs == nullptr || facing == nullptr)
		return false;
	// Facing 1 is left.
	const float facingX = facing->Facing == 1 ? -1.0f : 1.0f;
	return facingX * (theirs->GetPosition().x - mine->GetPosition().x) >= 0.0f;
}

namespace
{
bool Que_FacingPlayer(const NUtilVector<NString>&, NHandle self, NHandle)
{
	const NAIComponent* ai = Resolve<NAIComponent>(self.Get());
	return ai != nullptr && ai->FacingPlayer();
}
} // namespace

void NAIComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("facingplayer", Que_FacingPlayer);
}
