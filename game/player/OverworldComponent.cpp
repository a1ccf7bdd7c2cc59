#include "player/OverworldComponent.h"

#include <cmath>

#include "base/PlayerRoomContext.h"
#include "components/NAnimComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "player/RoomCells.h"
#include "world/TavrinTile.h"
#include "world/WorldComponent.h"

namespace
{
// The state values.
constexpr int32_t StateIdle = 0;
constexpr int32_t StateStepping = 1;
// Grid spacing and the distance the wall test looks ahead, in units.
constexpr float GridStep = 16.0f;
constexpr float GridOffset = 8.0f;
constexpr float WallProbe = 12.5f;
// The sweep ignores the filter bit of the things the map player walks over.
constexpr uint32_t WalkOverBit = 0x20000u;
// A direction's component beyond which it names its facing.
constexpr float FacingShare = 0.707f;

// The world's edge records (0 top, 1 bottom, 2 left, 3 right).
enum Edge
{
	Edge_Top = 0,
	Edge_Bottom = 1,
	Edge_Left = 2,
	Edge_Right = 3,
};

// The directions a step may take, in the order ties are decided: south, north, east, west.
const NVec2 Directions[] = {NVec2(0.0f, 1.0f), NVec2(0.0f, -1.0f), NVec2(1.0f, 0.0f), NVec2(-1.0f, 0.0f)};

// The nearest grid point's coordinate.
float Snap(float v)
{
	return std::floor((v - GridOffset) / GridStep + 0.5f) * GridStep + GridOffset;
}

NVec2 Normalised(NVec2 v)
{
	const float length = v.length();
	return length > 0.0f ? v * (1.0f / length) : v;
}

// The record of edge of the room at cell; the default record when the world holds no room there.
EdgeTransition EdgeAt(NPoint cell, int edge)
{
	EdgeTransition record;
	if (!WorldComponent::GetRoomEdge(cell, edge, record))
		record = EdgeTransition();
	return record;
}
} // namespace

const NComponentTableRow OverworldComponent::CreationRow{&NComponentTableRow::Handle<OverworldComponent>,
                                                         {"Overworld"}};

OverworldComponent::OverworldComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString OverworldComponent::GetSerialDataTag()
{
	static const NHashedString tag("Overworld", false);
	return tag;
}

void OverworldComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void OverworldComponent::HandleOverworldMovement(float dt, NVec2 input)
{
	if (InputDelay > 0.0f)
		input = NVec2();
	InputDelay -= dt;

	// An arrival may start the next step in the same call, so a held direction walks without a pause.
	for (;;)
	{
		if (State == StateStepping)
		{
			if (StepElapsed < StepTime)
			{
				StepElapsed += dt;
				MoveAlongStep();
				return;
			}
			Arrive();
			continue;
		}
		if (State != StateIdle || !(input.dot(input) > 0.0f))
			return;

		float best = 0.0f;
		for (const NVec2& direction : Directions)
		{
			const float d = direction.dot(input);
			if (d > best)
			{
				best = d;
				StepDirection = direction;
			}
		}
		const bool clear = IsPathClear(StepDirection);
		if (NAnimComponent* anim = Resolve<NAnimComponent>(Owner))
		{
			const char* facing = StepDirection.y < -FacingShare   ? "North"
			                     : StepDirection.y > FacingShare  ? "South"
			                     : StepDirection.x < -FacingShare ? "West"
			                                                      : "East";
			anim->StopAll(true);
			anim->Play(NHashedString(facing, false), false, -1.0f);
		}
		// A wall ahead: the owner turns to it and stays.
		if (!clear)
			return;
		NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
		if (spatial == nullptr)
			return;
		State = StateStepping;
		StepElapsed = 0.0f;
		StepStart = NVec2(spatial->Game_Curr.Position.x, spatial->Game_Curr.Position.y);
		const NVec2 target = StepStart + Normalised(StepDirection) * GridStep;
		StepTarget = NVec2(Snap(target.x), Snap(target.y));
		StepElapsed += dt;
		MoveAlongStep();
		return;
	}
}

void OverworldComponent::MoveAlongStep()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (spatial == nullptr)
		return;
	float t = StepTime > 0.0f ? StepElapsed / StepTime : 1.0f;
	t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
	const NVec2 at = StepStart + (StepTarget - StepStart) * t;
	spatial->Game_Curr.Position = NVec3(at.x, at.y, 0.0f);
}

bool OverworldComponent::IsPathClear(NVec2 direction)
{
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	if (primitive == nullptr || spatial == nullptr)
		return true;
	// Kept between calls so a step allocates nothing once it has grown.
	static NUtilVector<NCollisionResult> results;
	results.clear();
	const NVec3 from = spatial->Game_Curr.Position;
	const NVec2 ahead = Normalised(direction) * WallProbe;
	const NVec3 to(from.x + ahead.x, from.y + ahead.y, from.z);
	const uint32_t flags = 0;
	const uint32_t mask = collision->SweepFilter & ~WalkOverBit;
	return NCollisionSpace::GetInstance()->Sweep(results, primitive, from, to, flags, mask);
}

void OverworldComponent::Arrive()
{
	State = StateIdle;
	if (NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner))
		collision->SetCollision(true);

	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	PlayerRoomContext room;
	if (spatial == nullptr || !WorldComponent::GetPlayerRoom(room))
		return;
	NVec3 p = spatial->Game_Curr.Position;
	const NVec3 v = spatial->Game_Curr.Velocity;
	// A position that is not finite lies in no cell: it takes no exit.
	if (!std::isfinite(p.x) || !std::isfinite(p.y))
		return;
	const int32_t rx = RoomCells::CellOf(p.x, RoomWidth);
	const int32_t ry = RoomCells::CellOf(p.y, RoomHeight);
	const int32_t cx = room.Cell.x;
	const int32_t cy = room.Cell.y;
	EdgeTransition edge;
	bool outside = false;
	if (p.y > room.Bottom)
	{
		edge = EdgeAt(NPoint(cx + rx, cy + ry - 1), Edge_Bottom);
		outside = true;
	}
	else if (p.y < room.Top)
	{
		edge = EdgeAt(NPoint(cx + rx, cy + ry + 1), Edge_Top);
		outside = true;
	}
	// A sideways record replaces a vertical one.
	if (p.x > room.Right)
	{
		edge = EdgeAt(NPoint(cx + rx - 1, cy + ry), Edge_Right);
		outside = true;
	}
	else if (p.x < room.Left)
	{
		edge = EdgeAt(NPoint(cx + rx + 1, cy + ry), Edge_Left);
		outside = true;
	}
	if (!outside || (rx == 0 && ry == 0))
		return;
	p.x = RoomCells::Wrap(p.x, RoomWidth);
	p.y = RoomCells::Wrap(p.y, RoomHeight);
	if (Owner != nullptr && Owner->IsA(PlayerBase::StaticGetClassName()))
		static_cast<PlayerBase*>(Owner)->TransitionRooms(NPoint(cx + rx, cy + ry), NPoint(rx, ry), p, v, edge);
}
