#include "objects/FlyingComponent.h"

#include <cmath>

#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"
#include "world/TavrinGameServices.h"

const NComponentTableRow FlyingComponent::CreationRow{&NComponentTableRow::Handle<FlyingComponent>, {"Flying"}};

FlyingComponent::FlyingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void FlyingComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString ActiveKey("bActive", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)DoEZLoad(node, ActiveKey, bActive);
}

NHashedString FlyingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Flying", false);
	return tag;
}

void FlyingComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString ActiveKey("bActive", false);
	DoEZSave(block, ActiveKey, bActive);
}

void FlyingComponent::DoPhaseShiftInit()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NRNGComponent* random = Resolve<NRNGComponent>(Owner);
	if (spatial == nullptr || random == nullptr)
		return;
	constexpr float TwoPi = 6.28318530718f;
	const float phase = random->GetFloat_01Exc(gNullStr) * TwoPi;
	TavrinGameServices* game = TavrinGameServices::Get();
	const float time = game != nullptr ? game->GetGameTime() : 0.0f;
	spatial->Game_Curr.Position.y += 12.0f * std::sin(phase + 3.0f * time);
}
