// The player controller without input devices: no control is ever active.
#include "components/NControllerComponent.h"

// Constant, as the queries below do not consult it: they give their idle answers whether or not a
// game runs.
bool NPlayerControllerComponent::GamePaused()
{
	return false;
}

float NPlayerControllerComponent::GetValue(NHashedString, NHashedString)
{
	return 0.0f;
}

bool NPlayerControllerComponent::IsDownEdge(NHashedString, NHashedString)
{
	return false;
}

bool NPlayerControllerComponent::IsUpEdge(NHashedString, NHashedString)
{
	return false;
}

bool NPlayerControllerComponent::IsDown(NHashedString, NHashedString)
{
	return false;
}

// False like IsDown, so here a control is neither down nor up; callers cannot derive one from the
// other.
bool NPlayerControllerComponent::IsUp(NHashedString, NHashedString)
{
	return false;
}

bool NPlayerControllerComponent::IsRepeating(NHashedString, NHashedString)
{
	return false;
}
