/*
 * Computes the paths of both cameras and the player for a change of room, then plays them back by
 * elapsed time. The constructors hand a TransitionInputs to Build, which reduces it to start,
 * middle and end points and two phase lengths. From then on each position depends only on the time
 * asked for, so nothing accumulates between frames. Update passes in the subroutine's clock and
 * Deinit the full length, so an interrupted scroll ends where a finished one does. A cut takes the
 * same route with both phases at zero length.
 */
#include "player/Transition.h"

#include <cmath>

#include "core/NEntity.h"
#include "core/NLog.h"
#include "data/NConfigFile.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "player/PlayerBase.h"
#include "render/NCamera.h"
#include "world/TavrinWorld.h"
#include "base/GameHost.h"
#include "world/WorldHost.h"
#include "world/TavrinTile.h"
#include "world/WorldComponent.h"

namespace
{

// Seconds per world unit at TransitionSpeed 1.
constexpr float SecondsPerUnit = 0.002f;
// Below this squared misalignment (0.1 units) the view is taken as lined up.
constexpr float AlignedSquared = 0.01f;

GameHost* Game()
{
	return GameHost::Installed();
}

WorldHost* Host()
{
	return WorldHost::Installed();
}

// Null when any link is missing: the game, the player or its spatial component.
NSpatialComponent* PlayerSpatial()
{
	NEntity* player = Game() != nullptr ? Game()->GetPlayer() : nullptr;
	return player != nullptr ? player->GetComponent<NSpatialComponent>() : nullptr;
}

} // namespace

bool Transition::GatherFromPlayer(NEntity* player, NPoint step, NVec3 shift, TransitionType type, TransitionInputs& out)
{
	PlayerBase* base = Cast<PlayerBase>(player);
	NSpatialComponent* spatial = base != nullptr ? base->GetComponent<NSpatialComponent>() : nullptr;
	// Returns before out is reset, so a false answer leaves the caller's inputs untouched.
	if (spatial == nullptr)
		return false;
	NCamera* world = Game() != nullptr ? Game()->GetWorldCamera() : nullptr;
	NCamera* sprite = Game() != nullptr ? Game()->GetSpriteCamera() : nullptr;
	const NVec3 worldNow = world != nullptr ? world->Pos : NVec3(RoomWidth * 0.5f, RoomHeight * 0.5f, 0.0f);
	out = TransitionInputs();
	const NVec3 p = spatial->Game_Curr.Position;
	if (Cam2DComponent* camera = base->GetComponent<Cam2DComponent>())
	{
		// The follow camera gives both views: the one of the room being left and the present one.
		out.CameraEntering = camera->GetAltCameraPositionForTransition(shift, step);
		bool clamped = false;
		out.CameraNow = camera->GetCameraPosition(false, clamped);
	}
	else
		HomeViews(p, shift, worldNow, sprite, out);

	out.DeltaEntering = base->GetDeltaToNearestAxis(out.CameraEntering, true, type);
	out.DeltaNow = base->GetDeltaToNearestAxis(out.CameraNow, false, type);
	out.PlayerStart = p;
	out.Reach = 0.0f;
	if (NCollisionComponent* collision = base->GetComponent<NCollisionComponent>())
		if (NCollisionInterface* active = collision->GetActivePrimitive();
		    active != nullptr && active->IsA(NCollisionBox::StaticGetClassName()))
			out.Reach = static_cast<NCollisionBox*>(active)->HalfExtents.x + NCollisionSpace::GetInstance()->SkinWidth;
	return true;
}

void Transition::HomeViews(const NVec3& p, NVec3 shift, const NVec3& worldNow, const NCamera* sprite,
                           TransitionInputs& out)
{
	out.CameraEntering = NVec3(worldNow.x + shift.x, worldNow.y + shift.y, worldNow.z);

	// Without a follow camera the view rests at the room's home, which stays half a view inside the
	// bounds of the current room (a room of several cells shows the cell the player is in).
	float left = 0.0f, right = RoomWidth, top = 0.0f, bottom = RoomHeight;
	if (TavrinWorld* tiles = Game() != nullptr ? Game()->GetWorld() : nullptr)
	{
		// The extent is read as top, bottom, left, right. An empty or inverted one is ignored and
		// the bounds of a single room stay.
		const float* extent = tiles->CurrentRegionExtent;
		if (extent[1] > extent[0] && extent[3] > extent[2])
		{
			top = extent[0];
			bottom = extent[1];
			left = extent[2];
			right = extent[3];
		}
	}
	const float halfW = RoomWidth * 0.5f;
	const float halfH = RoomHeight * 0.5f;
	// With bounds 0 to 512 and half a view of 128, a player at x 40 gives 128, 300 stays 300 and
	// 500 gives 384. In a single room both limits meet at 128, so the view rests at the centre.
	const float homeX = std::isfinite(p.x) ? std::fmin(std::fmax(p.x, left + halfW), right - halfW) : halfW;
	const float homeY = std::isfinite(p.y) ? std::fmin(std::fmax(p.y, top + halfH), bottom - halfH) : halfH;
	out.CameraNow = NVec3(homeX, homeY, sprite != nullptr ? sprite->Pos.z : worldNow.z);
}

Transition::Transition(TransitionType type, NPoint step, NVec3 shift)
{
	TransitionInputs inputs;
	NEntity* player = Game() != nullptr ? Game()->GetPlayer() : nullptr;
	NSpatialComponent* spatial = player != nullptr ? player->GetComponent<NSpatialComponent>() : nullptr;
	const bool gathered = spatial != nullptr && GatherFromPlayer(player, step, shift, type, inputs);
	// Without the follow camera or the body there is nothing to scroll from: the room change cuts.
	if (!gathered)
	{
		inputs = TransitionInputs();
		// The start position is kept even for a cut, because UpdateCameras writes PlayerAt into
		// the player's position; cleared inputs would send the player to the origin.
		if (spatial != nullptr)
			inputs.PlayerStart = spatial->Game_Curr.Position;
		type = TransitionType_Cut;
	}
	const float speed = NConfigFile::GetInstance()->GetVariableValue_Float(gNullStr, NHashedString("TransitionSpeed"));
	Build(type, step, shift, inputs, speed);
	bHasPlayer = spatial != nullptr;
	const NPoint room = WorldComponent::CurrentRoom();
	NLogf("Room change to room (%d, %d): %.4f s", static_cast<int>(room.x), static_cast<int>(room.y),
	      static_cast<double>(timeLimit));
}

Transition::Transition(TransitionType type, NPoint step, NVec3 shift, const TransitionInputs& inputs, float speed)
{
	Build(type, step, shift, inputs, speed);
	bHasPlayer = true;
}

void Transition::Build(TransitionType type, NPoint step, NVec3 shift, const TransitionInputs& inputs, float speed)
{
	updateMask = 4;
	const float sx = static_cast<float>(step.x);
	const float sy = static_cast<float>(step.y);
	const NVec3& a = inputs.CameraEntering;
	const NVec3& b = inputs.CameraNow;
	NVec3 dA = type == TransitionType_Cut ? NVec3() : inputs.DeltaEntering;
	NVec3 dB = type == TransitionType_Cut ? NVec3() : inputs.DeltaNow;

	// Compares the views only across the travel, after moving A by the shift. When they differ by
	// less than 0.1 units both offsets are dropped, which leaves phase 1 no distance to cover and
	// so no duration.
	const float ex = step.y != 0 ? a.x + shift.x - b.x : 0.0f;
	const float ey = step.x != 0 ? a.y + shift.y - b.y : 0.0f;
	if (ex * ex + ey * ey < AlignedSquared)
	{
		dA.x = dA.y = 0.0f;
		dB.x = dB.y = 0.0f;
	}

	const NVec3 travel(sx * RoomWidth, sy * RoomHeight, 0.0f);
	WorldStart = a;
	// Only the offset across the travel is applied. For step (1, 0), A = (128, 100) and dA.y = 4,
	// the middle is (128, 104) and the end (384, 104).
	WorldMiddle = a;
	if (step.y == 0)
		WorldMiddle.y += dA.y;
	if (step.x == 0)
		WorldMiddle.x += dA.x;
	WorldEnd = WorldMiddle + travel;

	// The sprite path is worked out backwards from its end. With step (1, 0), B = (128, 104), dB.y
	// = 0 and dA.y = 4, the end is (128, 104), the middle (-128, 104) and the start (-128, 100).
	// Using dA for the first leg makes both cameras cover the same distances in each phase.
	SpriteEnd = b;
	if (step.y == 0)
		SpriteEnd.y += dB.y;
	if (step.x == 0)
		SpriteEnd.x += dB.x;
	SpriteMiddle = SpriteEnd - travel;
	SpriteStart = SpriteMiddle;
	if (step.y == 0)
		SpriteStart.y -= dA.y;
	if (step.x == 0)
		SpriteStart.x -= dA.x;

	Phase1 = 0.0f;
	Phase2 = 0.0f;
	if (type == TransitionType_Scroll)
	{
		// A speed that is not a number or infinite would never end the scroll: it counts as 0, a cut.
		const float k = (!std::isfinite(speed) || speed < 0.0f) ? 0.0f : speed * SecondsPerUnit;
		// The speed multiplies the time per unit, so a larger value lengthens the scroll. At speed
		// 1, re-centring by 4 units takes 0.008 s and a room's width of 256 takes 0.512 s.
		Phase1 = k * (std::fabs(WorldMiddle.x - WorldStart.x) + std::fabs(WorldMiddle.y - WorldStart.y));
		Phase2 = k * (std::fabs(sx * RoomWidth) + std::fabs(sy * RoomHeight));
	}
	timeLimit = Phase1 + Phase2;

	PlayerStart = inputs.PlayerStart;
	PlayerEnd = PlayerStart + NVec3(sx * inputs.Reach, sy * inputs.Reach, 0.0f);
}

float Transition::PhaseTwoFraction(float t) const
{
	// A phase of no length counts as finished, which avoids a division by zero and puts a cut at
	// its end points from the first update.
	if (Phase2 <= 0.0f)
		return 1.0f;
	const float f = (t - Phase1) / Phase2;
	return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

NVec3 Transition::WorldCameraAt(float t) const
{
	// At t equal to Phase1 both branches give the middle point, so the view does not jump between
	// phases.
	if (t < Phase1)
	{
		const float f = Phase1 > 0.0f ? std::fmin(std::fmax(t / Phase1, 0.0f), 1.0f) : 1.0f;
		return Lerp(WorldStart, WorldMiddle, f);
	}
	return Lerp(WorldMiddle, WorldEnd, PhaseTwoFraction(t));
}

// Keeps the same timing as WorldCameraAt; with equal legs on both paths, the offset between the
// two cameras stays constant throughout.
NVec3 Transition::SpriteCameraAt(float t) const
{
	if (t < Phase1)
	{
		const float f = Phase1 > 0.0f ? std::fmin(std::fmax(t / Phase1, 0.0f), 1.0f) : 1.0f;
		return Lerp(SpriteStart, SpriteMiddle, f);
	}
	return Lerp(SpriteMiddle, SpriteEnd, PhaseTwoFraction(t));
}

NVec3 Transition::PlayerAt(float t) const
{
	if (t < Phase1)
		return PlayerStart;
	return Lerp(PlayerStart, PlayerEnd, PhaseTwoFraction(t));
}

void Transition::UpdateCameras(float t)
{
	if (NCamera* world = Game() != nullptr ? Game()->GetWorldCamera() : nullptr)
		world->setPos(WorldCameraAt(t));
	if (NCamera* sprite = Game() != nullptr ? Game()->GetSpriteCamera() : nullptr)
		sprite->setPos(SpriteCameraAt(t));
	// During phase 1 the player's position is left alone; from phase 2 on it is overwritten at
	// each update.
	if (t < Phase1 || !bHasPlayer)
		return;
	if (NSpatialComponent* spatial = PlayerSpatial())
	{
		spatial->Game_Curr.Position = PlayerAt(t);
		spatial->Init();
	}
}

bool Transition::Update(float time, float dt)
{
	// The base runs first, so the cameras are placed for the elapsed time this call leaves behind.
	const bool running = NTimedSubroutine::Update(time, dt);
	UpdateCameras(elapsedTime);
	return running;
}

void Transition::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	// Uses the full length rather than the elapsed time, so cameras and player reach their end
	// points even when the scroll is cut short.
	UpdateCameras(GetTimeLimit());
	// The outgoing meshes go and the entered room's remaining entities are built.
	if (WorldHost* game = Host())
	{
		game->EndCycleMeshes();
		game->CreatePendingEntities(false);
	}
	// The scroll's length in game time, as the subroutine's clock counted it, and what the entered
	// room holds once its entities are built.
	const NPoint room = WorldComponent::CurrentRoom();
	const NUtilVector<NEntity*>* built = Game() != nullptr ? Game()->GetDynamicEntities() : nullptr;
	NLogf("Room change: room (%d, %d) after %.4f s, %u entities of the room built", static_cast<int>(room.x),
	      static_cast<int>(room.y), static_cast<double>(elapsedTime), built != nullptr ? built->Count : 0u);
}
