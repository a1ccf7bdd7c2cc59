#include "player/MapPlayer.h"

#include "physics/NSpatialComponent.h"
#include "world/TavrinGameServices.h"

const NEntityTableRow MapPlayer::CreationRow{"MapPlayer", &NEntityTableRow::Construct<MapPlayer>};

namespace
{
constexpr unsigned char FixedStepMask = 2;
// Walking speed on the map, in pixels per second.
constexpr float WalkSpeed = 60.0f;
} // namespace

MapPlayer::MapPlayer(EEnforcement) : PlayerBase(EEnforcement_None) {}

void MapPlayer::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) == 0)
		return;
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (spatial == nullptr || TavrinGameServices::Get() == nullptr)
		return;
	const NHashedString group("Overworld");
	NVec3 wish;
	if (IsControlDown(group, NHashedString("MoveWest")))
		wish.x -= 1.0f;
	if (IsControlDown(group, NHashedString("MoveEast")))
		wish.x += 1.0f;
	if (IsControlDown(group, NHashedString("MoveNorth")))
		wish.y -= 1.0f;
	if (IsControlDown(group, NHashedString("MoveSouth")))
		wish.y += 1.0f;
	spatial->Game_Curr.Velocity = wish * WalkSpeed;
	(void)dt;
}

void MapPlayer::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) == 0)
		return;
	if (NSpatialComponent* spatial = GetComponent<NSpatialComponent>())
		spatial->Integrate(dt);
}

bool MapPlayer::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}
