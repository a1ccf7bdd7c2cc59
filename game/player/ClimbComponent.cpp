/*
 * Finds ladder tiles around the owner and uses them to start, hold and end a climb. The anim
 * component's "Climb" sequence is itself the climbing state: TryMount plays it, Dismount stops it
 * and IsClimbing asks for it. Every ladder test takes the owner's box, turns its edges into 8-unit
 * cells and looks those cells up in the current room. While the sequence plays, Upkeep either
 * dismounts an owner that has lost the ladder or draws it sideways towards the position from
 * GuessLadderPos.
 */
#include "player/ClimbComponent.h"

#include "components/NAnimComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "base/GameHost.h"
#include "world/TavrinTile.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

#include <cmath>
#include <limits>

const NComponentTableRow ClimbComponent::CreationRow{&NComponentTableRow::Handle<ClimbComponent>, {"Climb"}};

namespace
{
const NHashedString& ClimbName()
{
	static const NHashedString name("Climb", false);
	return name;
}

// The tile cell of coordinate c: floor(c / 8), kept inside the int range (a coordinate that is not
// finite reads as cell 0).
int CellOf(float c)
{
	// Floor rather than a plain cast, so that -0.5 falls in cell -1 and not in cell 0 beside it.
	const double cell = std::floor(static_cast<double>(c) * 0.125);
	if (!std::isfinite(cell))
		return 0;
	if (cell <= static_cast<double>(std::numeric_limits<int>::min()))
		return std::numeric_limits<int>::min();
	if (cell >= static_cast<double>(std::numeric_limits<int>::max()))
		return std::numeric_limits<int>::max();
	return static_cast<int>(cell);
}

bool HasWorld()
{
	GameHost* game = GameHost::Installed();
	return game != nullptr && game->GetWorld() != nullptr && game->GetWorldComponent() != nullptr;
}
} // namespace

ClimbComponent::ClimbComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

bool ClimbComponent::Box(uint32_t flags, NAABB& out)
{
	// out is written only on success, so callers must test the result before using the box.
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	NCollisionInterface* active = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	if (spatial == nullptr || active == nullptr)
		return false;
	const NVec3 p = spatial->Game_Curr.Position;
	out = active->GetStandardTraversalAABB(p, p, flags);
	return true;
}

bool ClimbComponent::IsLadderCell(int column, int row)
{
	if (!HasWorld())
		return false;
	// HasWorld has just checked the pointers used below.
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game->GetWorld();
	const NPoint room = game->GetWorldComponent()->CurLoc.Room;
	return world->GetCellType(room.x, room.y, column, row, RoomSet_Primary, &world->CurrentRect) == TT_Ladder;
}

bool ClimbComponent::IsClimbing()
{
	NAnimComponent* anim = Resolve<NAnimComponent>(Owner);
	return anim != nullptr && anim->IsPlayingSequence(ClimbName(), false);
}

bool ClimbComponent::TryMount(bool bDown)
{
	NAnimComponent* anim = Resolve<NAnimComponent>(Owner);
	NAABB box;
	// Mounting needs the whole climber and the world it climbs in.
	if (anim == nullptr || !Box(0, box) || !HasWorld())
		return false;
	// Going down looks only at the row beneath the box: with its bottom edge in row 20, just row
	// 21 counts. Going up accepts a ladder in any row the box touches.
	const bool onLadder = IsOnLadder(bDown, bDown);
	if (onLadder)
		anim->Play(ClimbName(), false, -1.0f);
	return onLadder;
}

void ClimbComponent::Dismount()
{
	NAnimComponent* anim = Resolve<NAnimComponent>(Owner);
	NAABB box;
	if (anim == nullptr || !Box(0, box) || !HasWorld())
		return;
	anim->Stop(ClimbName(), true);
}

bool ClimbComponent::IsOnLadder(bool bExtendDown, bool bBottomRowOnly)
{
	NAABB box;
	if (!Box(0, box))
		return false;
	const int left = CellOf(box.Min.x), right = CellOf(box.Max.x);
	const int top = CellOf(box.Min.y), bottom = CellOf(box.Max.y);
	// At the largest int the extra row is dropped, as adding one would overflow.
	const int last = bExtendDown && bottom < std::numeric_limits<int>::max() ? bottom + 1 : bottom;
	const int first = bBottomRowOnly ? last : top;
	// The counters are 64-bit because an int could never pass a limit equal to the largest int.
	for (int64_t column = left; column <= right; ++column)
		for (int64_t row = first; row <= last; ++row)
			if (IsLadderCell(static_cast<int>(column), static_cast<int>(row)))
				return true;
	return false;
}

NVec3 ClimbComponent::GuessLadderPos(bool bExtendDown)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NVec3 p = spatial != nullptr ? spatial->Game_Curr.Position : NVec3();
	NAABB box;
	int countLeft = 0, countRight = 0, left = 0, right = 0;
	if (Box(3, box))
	{
		left = CellOf(box.Min.x);
		right = CellOf(box.Max.x);
		const int top = CellOf(box.Min.y), bottom = CellOf(box.Max.y);
		const int last = bExtendDown && bottom < std::numeric_limits<int>::max() ? bottom + 1 : bottom;
		for (int64_t row = top; row <= last; ++row)
		{
			countLeft += IsLadderCell(left, static_cast<int>(row)) ? 1 : 0;
			countRight += IsLadderCell(right, static_cast<int>(row)) ? 1 : 0;
		}
	}
	// A ladder under just one outer column gives the side to move to. For a box over columns 1 to
	// 3, a ladder in 1 and 2 gives x 16 and one in 2 and 3 gives 24, the middle of each.
	// Otherwise, also without a box, x goes to the nearest multiple of 8: 19 becomes 16.
	if (countRight == 0 && countLeft > 0)
		p.x = 8.0f * static_cast<float>(right) - 8.0f;
	else if (countRight > 0 && countLeft == 0)
		p.x = 8.0f * static_cast<float>(left) + 16.0f;
	else
		p.x = std::floor((p.x + 4.0f) * 0.125f) * 8.0f;
	return p;
}

bool ClimbComponent::IsAtTopOfLadder()
{
	if (!IsClimbing())
		return false;
	NAABB box;
	if (!Box(3, box))
		return false;
	const int left = CellOf(box.Min.x), right = CellOf(box.Max.x);
	const int top = CellOf(box.Min.y), bottom = CellOf(box.Max.y);
	bool upperClear = true, near = false;
	for (int64_t column = left; column <= right; ++column)
	{
		// The row below the box counts too. With the bottom edge in row 20, ladder cells in rows
		// 19 to 21 mean the top is near, while one in row 18 or higher means there is more to
		// climb.
		for (int64_t row = top; row <= static_cast<int64_t>(bottom) + 1; ++row)
		{
			if (!IsLadderCell(static_cast<int>(column), static_cast<int>(row)))
				continue;
			near = true;
			// A box no more than two rows tall has an empty upper part.
			if (row <= static_cast<int64_t>(bottom) - 2)
				upperClear = false;
		}
	}
	return upperClear && near;
}

void ClimbComponent::Upkeep(float dt)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (!IsClimbing() || spatial == nullptr)
		return;
	const NVec3 target = GuessLadderPos(true);
	const NVec3 d = target - spatial->Game_Curr.Position;
	// Takes the part along WorldUp out of d, so centring never moves the climber up or down the
	// ladder: with up (0, -1, 0), d (3, 5, 0) leaves (3, 0, 0). A zero WorldUp would divide by
	// zero, hence the test.
	const NVec3 w = NPhysicsGlobals::WorldUp;
	const float ww = w.x * w.x + w.y * w.y + w.z * w.z;
	NVec3 h = d;
	if (ww != 0.0f)
		h = d - w * ((d.x * w.x + d.y * w.y + d.z * w.z) / ww);

	// At rest or moving down, the row below also holds the climber; moving up, the climb ends once
	// the box itself touches no ladder.
	if (!IsOnLadder(spatial->Game_Curr.Velocity.y >= 0.0f, false))
	{
		if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(Owner))
			if (physics->MyConstants.bHasAirFriction && std::fabs(physics->MyConstants.AirFriction) <= 0.001f)
				physics->KillInertia();
		Dismount();
		return;
	}

	const NVec3 v = spatial->Game_Curr.Velocity;
	const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
	// At rest n stays zero, so the test below fails and a still climber is not centred.
	const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
	const NVec3 n = v * (inverse <= std::numeric_limits<float>::max() ? inverse : 0.0f);
	// The threshold applies to the squared length: velocity (3, 4) gives 0.64 and no centring, (1,
	// 2) gives 0.8 and centring.
	const NVec3 along = Projection(n, w);
	// Only a climber moving mainly along the ladder is centred.
	if (along.x * along.x + along.y * along.y + along.z * along.z > 0.707107f)
	{
		// At 1/60 s a sixth of the remaining distance is covered; the cap at 1 keeps a step longer
		// than 0.1 s from overshooting.
		const float t = std::fmin(1.0f, std::fmax(0.0f, 10.0f * dt));
		spatial->Game_Curr.Position = spatial->Game_Curr.Position + h * t;
	}
}

NHashedString ClimbComponent::GetSerialDataTag()
{
	static const NHashedString tag("Climb", false);
	return tag;
}

void ClimbComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
