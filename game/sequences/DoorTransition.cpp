/*
 * Hides a room change behind a fade to black and back. Update feeds the elapsed time to
 * UpdateWipe, which loads the room once when the time crosses RoomLoadTime and sets the fade.
 * Deinit runs UpdateWipe a final time at the full duration, so the room gets loaded even if the
 * transition is cut short, and then does the work that has to follow the load.
 */
#include "sequences/DoorTransition.h"

#include <algorithm>

#include "core/NEntity.h"
#include "core/NLog.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"
#include "world/WorldComponent.h"

namespace
{
void SetFade(float fade)
{
	NSubPalMgr::GetInstance()->SetFadePct(fade);
}
} // namespace

DoorTransition::DoorTransition(NHashedString map, NPoint room, NHashedString entry)
    : TargetMap(map), TargetRoom(room), TargetEntry(entry)
{
}

void DoorTransition::Init()
{
	// Set before the manager asks NeedsRecord, so the transition is kept as a running subroutine.
	timeLimit = Duration;
	NTimedSubroutine::Init();
	SetFade(0.0f);
	NLogf("Door transition to map %s, room (%d, %d)", TargetMap.getString() != nullptr ? TargetMap.getString() : "",
	      static_cast<int>(TargetRoom.x), static_cast<int>(TargetRoom.y));
}

bool DoorTransition::Update(float time, float dt)
{
	const bool going = NTimedSubroutine::Update(time, dt);
	UpdateWipe(elapsedTime);
	return going;
}

float DoorTransition::WipeFade(float t)
{
	// Rises through 0.5 at t = 0.325 and falls through 0.5 at t = 1.225. The load time of 0.775
	// lies inside the fully black stretch from 0.65 to 0.9.
	if (t < FadeLength)
		return std::clamp(t / FadeLength, 0.0f, 1.0f);
	if (t < FadeInStart)
		return 1.0f;
	return std::clamp(1.0f - (t - FadeInStart) / FadeLength, 0.0f, 1.0f);
}

void DoorTransition::UpdateWipe(float t)
{
	// Tests for crossing the load time, not for hitting it, so a step from 0.7 to 0.8 still
	// triggers the load. LastWipeTime then stays past the mark and later steps do not load again.
	if (LastWipeTime < RoomLoadTime && t >= RoomLoadTime)
	{
		if (StagingHost* game = StagingHost::Installed())
		{
			LoadFlags flags;
			flags.bEarlyBuild = true;
			flags.bForceReload = true;
			game->PrimaryRoomLoad(NString(TargetMap.getString()), TargetRoom, TargetEntry, flags);
		}
	}
	SetFade(WipeFade(t));
	LastWipeTime = t;
}

void DoorTransition::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	// Ended before the load time, the room loads here; after it, this only clears the fade.
	UpdateWipe(Duration);
	SetFade(0.0f);
	StagingHost* game = StagingHost::Installed();
	if (game == nullptr)
		return;
	game->EndCycleMeshes();
	// Has to come after the load, whose early build leaves the rest of the room's entities for
	// this call.
	game->CreatePendingEntities(false);
	GameHost* shared = GameHost::Installed();
	NEntity* player = shared != nullptr ? shared->GetPlayer() : nullptr;
	if (NRenderableComponent* renderables = Resolve<NRenderableComponent>(player))
		renderables->SetVisibility(true);
	const NSpatialComponent* spatial = player != nullptr ? player->GetComponent<NSpatialComponent>() : nullptr;
	const NVec3 at = spatial != nullptr ? spatial->Game_Curr.Position : NVec3();
	NLogf("Door transition: room (%d, %d) after %.4f s, player at (%.1f, %.1f)", static_cast<int>(TargetRoom.x),
	      static_cast<int>(TargetRoom.y), static_cast<double>(elapsedTime), static_cast<double>(at.x),
	      static_cast<double>(at.y));
}
