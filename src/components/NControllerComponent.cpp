#include "components/NControllerComponent.h"

#include "input/NControlConfig.h"
#include "input/NInputHooks.h"

const NComponentTableRow NPlayerControllerComponent::CreationRow{
    &NComponentTableRow::Handle<NPlayerControllerComponent>, {"PlayerController"}};

NHashedString NPlayerControllerComponent::GetSerialDataTag()
{
	static const NHashedString tag("PlayerController", false);
	return tag;
}

void NPlayerControllerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

bool NPlayerControllerComponent::GamePaused()
{
	return NInputHooks::CallGamePaused();
}

float NPlayerControllerComponent::GetValue(NHashedString group, NHashedString control)
{
	return GamePaused() ? 0.0f : NControlConfig::GetInstance()->GetValue(group, control);
}

bool NPlayerControllerComponent::IsDownEdge(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsDownEdge(group, control, Threshold);
}

bool NPlayerControllerComponent::IsUpEdge(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsUpEdge(group, control, Threshold);
}

bool NPlayerControllerComponent::IsDown(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsDown(group, control, Threshold);
}

bool NPlayerControllerComponent::IsUp(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsUp(group, control, Threshold);
}

bool NPlayerControllerComponent::IsRepeating(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsRepeating(group, control);
}

const NComponentTableRow NAIControllerComponent::CreationRow{&NComponentTableRow::Handle<NAIControllerComponent>,
                                                             {"AIController"}};

NHashedString NAIControllerComponent::GetSerialDataTag()
{
	static const NHashedString tag("AIController", false);
	return tag;
}

void NAIControllerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
