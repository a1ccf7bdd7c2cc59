// The elevators' walk suggestions, in builds with the renderer, where elevator callers exist.
#include "player/Player.h"

#include "objects/ElevatorCallerComponent.h"
#include "objects/ElevatorComponent.h"

// The base must not be null, which the control step checks before calling. x is overwritten only
// when a walk is suggested, but an elevator or caller on the base bars the camera posture even
// without one.
bool Player::AskBaseForWalk(NEntity* base, float& x, bool& cameraPostureAllowed)
{
	bool walked = false;
	float walk = x;
	if (ElevatorComponent* elevator = base->GetComponent<ElevatorComponent>())
	{
		cameraPostureAllowed = false;
		walked = elevator->NeedsWalkSuggestion(this, walk);
		if (walked)
			x = walk;
	}
	if (ElevatorCallerComponent* caller = base->GetComponent<ElevatorCallerComponent>())
	{
		cameraPostureAllowed = false;
		walked = caller->NeedsWalkSuggestion(this, walk);
		if (walked)
			x = walk;
	}
	return walked;
}
