#include "combat/BoomerangComponent.h"

#include <cmath>
#include <limits>

#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow BoomerangComponent::CreationRow{&NComponentTableRow::Handle<BoomerangComponent>,
                                                         {"Boomerang"}};

BoomerangComponent::BoomerangComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void BoomerangComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                             bool bFromSave)
{
	static const NHashedString AccKey("Acc", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// Written as the acceleration every step: a number no step may take would put the boomerang at no
	// place from its first step, so it is left out as a missing key is.
	(void)ReadMotionKey(node, AccKey, Acc, Text("\"%s\": the boomerang's", DefinitionFileName()));
}

void BoomerangComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (ApplyAcceleration())
		Resolve<NSpatialComponent>(Owner)->Init();
}

NHashedString BoomerangComponent::GetSerialDataTag()
{
	static const NHashedString tag("Boomerang", false);
	return tag;
}

void BoomerangComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void BoomerangComponent::Tick_CalcUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) != 0)
		(void)ApplyAcceleration();
}

bool BoomerangComponent::ApplyAcceleration()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	const NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (spatial == nullptr || facing == nullptr)
		return false;
	const NVec3 f = facing->GetFacingVector();
	float s = 1.0f / std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
	// A zero facing vector has no direction: the acceleration is written as zero.
	if (!(s <= std::numeric_limits<float>::max()))
		s = 0.0f;
	spatial->Game_Curr.Acceleration = NVec3(Acc * s * f.x, Acc * s * f.y, Acc * s * f.z);
	return true;
}
