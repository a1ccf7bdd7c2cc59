// The player controller's queries through the control configuration: the build with input devices.
#include "components/NControllerComponent.h"
#include "input/NControlConfig.h"
#include "input/NInputHost.h"

// The answer comes through the input host, so this component needs no knowledge of the game
// itself.
bool NPlayerControllerComponent::GamePaused()
{
	return NInputHost::CallGamePaused();
}

float NPlayerControllerComponent::GetValue(NHashedString group, NHashedString control)
{
	// The pause test comes first, so the control configuration is not asked at all while paused.
	return GamePaused() ? 0.0f : NControlConfig::GetInstance()->GetValue(group, control);
}

bool NPlayerControllerComponent::IsDownEdge(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsDownEdge(group, control, Threshold);
}

// An edge that falls within a pause is not reported here, so code waiting for a release must not
// rely on seeing one.
bool NPlayerControllerComponent::IsUpEdge(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsUpEdge(group, control, Threshold);
}

bool NPlayerControllerComponent::IsDown(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsDown(group, control, Threshold);
}

// While paused this is false just as IsDown is, so it is not the negation of IsDown.
bool NPlayerControllerComponent::IsUp(NHashedString group, NHashedString control)
{
	return !GamePaused() && NControlConfig::GetInstance()->IsUp(group, control, Threshold);
}

bool NPlayerControllerComponent::IsRepeating(NHashedString group, NHashedString control)
{
	// Takes no threshold, unlike the edge and level queries.
	return !GamePaused() && NControlConfig::GetInstance()->IsRepeating(group, control);
}
