// The elevators' walk suggestions in the headless build: elevator callers come with the renderer, so
// only the elevator is asked.
#include "player/Player.h"

#include "objects/ElevatorComponent.h"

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
	return walked;
}
