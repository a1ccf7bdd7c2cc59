/*
 * Replaces the platforming parts of the player with movement on the overworld. In a fixed step the
 * calculate pass turns four controls into one input vector for the OverworldComponent, and the
 * commit pass integrates the spatial component; rendered frames go to PlayerBase.
 */
#include "player/MapPlayer.h"

#include <algorithm>

#include "components/NCameraComponent.h"
#include "components/NComponentGameHost.h"
#include "components/NControllerComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "player/OverworldComponent.h"
#include "player/PlayerHost.h"

const NEntityTableRow MapPlayer::CreationRow{"MapPlayer", &NEntityTableRow::Construct<MapPlayer>};

namespace
{
constexpr unsigned char FixedStepMask = 2;
constexpr unsigned char RenderedFrameMask = 4;
} // namespace

MapPlayer::MapPlayer(EEnforcement) : PlayerBase(EEnforcement_None) {}

void MapPlayer::PostDefinition()
{
	PlayerBase::PostDefinition();
	if (NCameraComponent* camera = GetComponent<NCameraComponent>())
		camera->SetCamera(NComponentGameHost::CallGetDefaultCameraForComponents());
	NCollisionComponent* collision = GetComponent<NCollisionComponent>();
	if (collision == nullptr)
		return;
	static const NHashedString frobSweep("FrobSweep", false);
	// Each map load runs this again: the point made the first time is reused.
	NCollisionInterface* point = collision->GetPrimitiveByName(frobSweep);
	// A primitive of that name that is not a point is not reused; a new point is added under the
	// name.
	if (point == nullptr || !point->IsA(NCollisionPoint::StaticGetClassName()))
	{
		point = new NCollisionPoint(EEnforcement_None);
		point->SetDefaultCollisionResponseType(CollisionResponse_Slide);
		point->SetCollisionResponseType(CollisionResponse_Slide);
		point->SetCollision(true);
		point->SetPrimary(false);
		collision->AddPrimitive(point, frobSweep);
	}
	// Set on every call, so a reused point also follows the present spatial component.
	point->SetController(GetComponent<NSpatialComponent>());
	point->SetCollisionFilterType(0);
}

bool MapPlayer::IsIndisposed()
{
	// With no host installed the menu test is skipped and the other three conditions decide.
	PlayerHost* game = PlayerHost::Installed();
	return IsTransitioning() || IsIntroShowing() || IsStagingHappening() || (game != nullptr && game->IsMenuOpen());
}

bool MapPlayer::TryGround(float, float)
{
	return false;
}

void MapPlayer::OnInitialLevelLoad(bool, float, bool) {}

void MapPlayer::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) == 0 || IsIndisposed())
		return;
	static const NHashedString group("Overworld", false);
	static const NHashedString east("MoveEast", false);
	static const NHashedString west("MoveWest", false);
	static const NHashedString south("MoveSouth", false);
	static const NHashedString north("MoveNorth", false);
	NControllerComponent* controls = GetComponent<NControllerComponent>();
	// Stays zero without a controller, so the OverworldComponent is still stepped, with no input.
	float values[4] = {};
	if (controls != nullptr)
	{
		values[0] = controls->GetValue(group, east);
		values[1] = controls->GetValue(group, west);
		values[2] = controls->GetValue(group, south);
		values[3] = controls->GetValue(group, north);
	}
	// Opposite controls cancel: east 1 and west 1 give 0. South is positive y.
	const NVec2 input(std::clamp(values[0] - values[1], -1.0f, 1.0f), std::clamp(values[2] - values[3], -1.0f, 1.0f));
	if (OverworldComponent* overworld = GetComponent<OverworldComponent>())
		overworld->HandleOverworldMovement(dt, input);
}

void MapPlayer::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) != 0)
		if (NSpatialComponent* spatial = GetComponent<NSpatialComponent>())
			spatial->Integrate(dt);
	// The rendered frame is the player base's: the follow camera, the dialogs and the prompts.
	if ((mask & RenderedFrameMask) != 0)
		PlayerBase::Tick_CommitUpdate(dt, RenderedFrameMask);
}

bool MapPlayer::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	// The qualified call goes straight to the NShaderParamInformant version, without virtual
	// dispatch.
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}
