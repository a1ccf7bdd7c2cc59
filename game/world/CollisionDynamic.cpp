#include "world/CollisionDynamic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "components/NAIComponent.h"
#include "core/NEntity.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSurfaceOverrideComponent.h"
#include "physics/NWorkListPool.h"
#include "world/TavrinPhysMats.h"
#include "world/TavrinTileRules.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace
{
constexpr float CellPixels = 8.0f;
// How far deadly, water, toxic and kill lines sit inside their cell.
constexpr float LinePush = 2.0f;

// One of the 2-by-2 patterns: the four types (top-left, top-right, bottom-left, bottom-right), the
// block cell that owns the line (0 or 1 per axis), the line's corners relative to the block, its type.
struct BlockPattern
{
	TavrinTileType Types[4];
	int OwnerX;
	int OwnerY;
	int X0, Y0, X1, Y1;
	TavrinTileType LineType;
};

// In order; the first equal pattern decides. Hint edges face away from the platform they end; ladder
// lines cross the top of a shaft level with the platform beside it.
constexpr BlockPattern Patterns[] = {
    // Left-facing hint edges: the end of a solid, ledge or ladder platform below left.
    {{TT_None, TT_None, TT_Solid, TT_None}, 1, 0, 1, 1, 1, 0, TT_HintEdge},
    {{TT_None, TT_None, TT_None, TT_Solid}, 0, 0, 1, 0, 1, 1, TT_HintEdge},
    {{TT_None, TT_None, TT_Ledge, TT_None}, 1, 0, 1, 1, 1, 0, TT_HintEdge},
    {{TT_None, TT_None, TT_None, TT_Ledge}, 0, 0, 1, 0, 1, 1, TT_HintEdge},
    {{TT_None, TT_None, TT_Ladder, TT_None}, 1, 0, 1, 1, 1, 0, TT_HintEdge},
    {{TT_None, TT_None, TT_None, TT_Ladder}, 0, 0, 1, 0, 1, 1, TT_HintEdge},
    // Ladder tops beside a solid or ledge platform.
    {{TT_None, TT_Ladder, TT_Solid, TT_Ladder}, 1, 1, 1, 1, 2, 1, TT_Ladder},
    {{TT_Ladder, TT_None, TT_Ladder, TT_Solid}, 0, 1, 0, 1, 1, 1, TT_Ladder},
    {{TT_None, TT_Ladder, TT_Ledge, TT_Ladder}, 1, 1, 1, 1, 2, 1, TT_Ladder},
    {{TT_Ladder, TT_None, TT_Ladder, TT_Ledge}, 0, 1, 0, 1, 1, 1, TT_Ladder},
};

// The cell holding a pixel coordinate in 64 bits, held within a range far beyond any map, so a box
// grown huge (or not a number) by a damaged value converts without overflow.
int64_t FloorCell(float pixels)
{
	constexpr double Far = 1.0e15;
	const double cell = std::floor(static_cast<double>(pixels) / CellPixels);
	if (!(cell > -Far))
		return static_cast<int64_t>(-Far);
	return static_cast<int64_t>(cell < Far ? cell : Far);
}

// |a - b| <= 0.00001 * min(|a|, |b|): exact where either is 0.
bool NearlyEqual(float a, float b)
{
	const float scale = std::fabs(a) < std::fabs(b) ? std::fabs(a) : std::fabs(b);
	return std::fabs(a - b) <= 0.00001f * scale;
}

bool SameLine(const NExpandedCollision& a, const NExpandedCollision& b)
{
	if (a.Type != b.Type || a.Surface != b.Surface || a.bHasFriction != b.bHasFriction)
		return false;
	for (int i = 0; i < 10; ++i)
	{
		if (!NearlyEqual(a.Shape.Raw[i], b.Shape.Raw[i]))
			return false;
	}
	return NearlyEqual(a.Friction, b.Friction);
}

NExpandedCollision MakeTileLine(const NVec3& start, const NVec3& end, TavrinTileType type)
{
	NExpandedCollision line = NExpandedCollision::MakeLine(start, end);
	line.Surface = TavrinWorld::GetPhysMatForTileType(type);
	if (type == TT_Ice)
	{
		line.bHasFriction = true;
		line.Friction = 1.5f;
	}
	return line;
}

void AppendLine(GeomCacheDatum& datum, const NExpandedCollision& line)
{
	// Four sides and four blocks: a ninth line cannot be made, but the array must never be overrun.
	if (datum.Count >= 8)
		return;
	const NVec3& start = line.Shape.Line.Start;
	const NVec3& end = line.Shape.Line.End;
	datum.Directions[datum.Count] = Normalize(NVec3(end.x - start.x, end.y - start.y, 0.0f));
	datum.Lines[datum.Count++] = line;
}

// The line moved out along its facing by the box's half extent on each axis and grown by the half
// extent at both ends, so that sweeping the box's centre against it equals sweeping the box. A
// water-exit line moves against its facing instead. d is the line's unit direction.
void ExpandForBox(NExpandedCollision& line, const NVec3& d, const NVec3& half)
{
	NVec3& start = line.Shape.Line.Start;
	NVec3& end = line.Shape.Line.End;
	const NVec3 n(d.y, -d.x, 0.0f);
	const float s = line.Surface == PM_XTT_Water_Exit ? -1.0f : 1.0f;
	start += NVec3((s * n.x - d.x) * half.x, (s * n.y - d.y) * half.y, 0.0f);
	end += NVec3((s * n.x + d.x) * half.x, (s * n.y + d.y) * half.y, 0.0f);
}
// Appends the cell's lines, expanded for box when the mover is one.
void AppendCellLines(NUtilVector<NExpandedCollision>& out, const GeomCacheDatum& datum, const NCollisionBox* box)
{
	for (int i = 0; i < datum.Count; ++i)
	{
		out.push(datum.Lines[i]);
		if (box != nullptr)
			ExpandForBox(out.Data[out.Count - 1], datum.Directions[i], box->HalfExtents);
	}
}
} // namespace

CollisionDynamic::CollisionDynamic(EEnforcement) : NCollisionInstance(EEnforcement_None) {}

CollisionDynamic::~CollisionDynamic()
{
	GeomCache.clear();
}

int32_t CollisionDynamic::CacheKey(int column, int row)
{
	// Formed unsigned: shifting a negative row is not defined for signed integers before C++20, and
	// the key's bit pattern is what matters.
	const uint32_t key = (static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xFFFFu);
	return static_cast<int32_t>(key);
}

bool CollisionDynamic::GatherExpandedGeometry(const NUtilVector<NCollisionResult>& earlier,
                                              NUtilVector<NExpandedCollision>& out, NCollisionInterface* mover,
                                              NCollisionInterface*, const NAABB& box)
{
	if (World == nullptr)
		return true;
	const NPoint room = WorldComponent::CurrentRoom();
	const uint32_t first = out.Count;
	int64_t c0 = FloorCell(box.Min.x) - 1;
	int64_t c1 = FloorCell(box.Max.x) + 1;
	int64_t r0 = FloorCell(box.Min.y) - 1;
	int64_t r1 = FloorCell(box.Max.y) + 1;
	// Only cells that can hold a line are walked, so a step's work is bounded by the map whatever the
	// mover's speed: the world's rooms, the room beyond each side (the room above the top one repeats
	// its first row) and one cell more, whose edges face into them. Beyond that every cell is alike.
	int64_t left = room.x;
	int64_t top = room.y;
	int64_t right = left + 1;
	int64_t bottom = top + 1;
	(void)World->RoomBounds(left, top, right, bottom);
	c0 = std::max(c0, (left - 1 - room.x) * RoomColumns - 1);
	c1 = std::min(c1, (right + 1 - room.x) * RoomColumns);
	r0 = std::max(r0, (top - 1 - room.y) * RoomRows - 1);
	r1 = std::min(r1, (bottom + 1 - room.y) * RoomRows);
	// The mover's kind is asked once for the whole box, not once per cell.
	const NCollisionBox* boxMover = Cast<NCollisionBox>(mover);
	for (int64_t c = c0; c <= c1; ++c)
	{
		for (int64_t r = r0; r <= r1; ++r)
		{
			AppendCellLines(out, CellLines(room.x, room.y, static_cast<int>(c), static_cast<int>(r)), boxMover);
		}
	}

	// A sweep does not meet again a water, toxic or water-exit line it has already reported.
	for (uint32_t i = 0; i < earlier.Count; ++i)
	{
		const NCollisionResult& result = earlier.Data[i];
		if (!RetestNonBlocking(result) || result.HitPrimitive.Get() != this)
			continue;
		uint32_t kept = first;
		for (uint32_t j = first; j < out.Count; ++j)
		{
			if (SameLine(out.Data[j], result.Feature))
				continue;
			if (kept != j)
				out.Data[kept] = out.Data[j];
			++kept;
		}
		out.setSize(kept);
	}
	return true;
}

void CollisionDynamic::GetCachedGeometry(NUtilVector<NExpandedCollision>& out, NCollisionInterface* mover, int roomX,
                                         int roomY, int column, int row)
{
	if (World == nullptr)
		return;
	AppendCellLines(out, CellLines(roomX, roomY, column, row), Cast<NCollisionBox>(mover));
}

const GeomCacheDatum& CollisionDynamic::CellLines(int roomX, int roomY, int column, int row)
{
	const int nearColumn = column + NearMargin;
	const int nearRow = row + NearMargin;
	const bool bNear = nearColumn >= 0 && nearColumn < NearWidth && nearRow >= 0 && nearRow < NearHeight;
	GeomCacheDatum** slot = bNear ? &Near[nearRow * NearWidth + nearColumn] : nullptr;
	if (slot != nullptr && *slot != nullptr)
		return **slot;

	const int32_t key = CacheKey(column, row);
	GeomCacheDatum* datum = GeomCache(key);
	if (datum == nullptr)
	{
		const RECT* bounds = &World->CurrentRect;
		auto type = [&](int c, int r) { return World->GetCellType(roomX, roomY, c, r, RoomSet_Primary, bounds); };
		const TavrinTileType C = type(column, row);
		const TavrinTileType U = type(column, row - 1);
		const TavrinTileType D = type(column, row + 1);
		const TavrinTileType L = type(column - 1, row);
		const TavrinTileType R = type(column + 1, row);

		GeomCacheDatum made;
		CreateGeometryForTiles(made, column, row, C, U, true, NVec3(0, -1, 0), NVec3(1, 0, 0), 0, 1, 0, 0);
		CreateGeometryForTiles(made, column, row, C, D, false, NVec3(0, 1, 0), NVec3(-1, 0, 0), 1, 0, 1, 1);
		CreateGeometryForTiles(made, column, row, C, L, false, NVec3(-1, 0, 0), NVec3(0, -1, 0), 0, 0, 1, 0);
		CreateGeometryForTiles(made, column, row, C, R, false, NVec3(1, 0, 0), NVec3(0, 1, 0), 1, 1, 0, 1);

		const TavrinTileType UL = type(column - 1, row - 1);
		const TavrinTileType UR = type(column + 1, row - 1);
		const TavrinTileType DL = type(column - 1, row + 1);
		const TavrinTileType DR = type(column + 1, row + 1);
		const TavrinTileType upLeft[4] = {UL, U, L, C};
		const TavrinTileType upRight[4] = {U, UR, C, R};
		const TavrinTileType downLeft[4] = {L, C, DL, D};
		const TavrinTileType downRight[4] = {C, R, D, DR};
		CreateGeometryForPattern(made, column, row, column - 1, row - 1, upLeft);
		CreateGeometryForPattern(made, column, row, column, row - 1, upRight);
		CreateGeometryForPattern(made, column, row, column - 1, row, downLeft);
		CreateGeometryForPattern(made, column, row, column, row, downRight);
		GeomCache.insert(made, key);
		datum = GeomCache(key);
	}
	if (slot != nullptr)
		*slot = datum;
	return *datum;
}

void CollisionDynamic::CreateGeometryForTiles(GeomCacheDatum& datum, int column, int row, TavrinTileType cell,
                                              TavrinTileType neighbour, bool isTop, const NVec3& facing, const NVec3&,
                                              int x0, int x1, int y0, int y1)
{
	const TileOrientation orientation = x0 == x1   ? TileOrientation_Vertical
	                                    : y0 == y1 ? TileOrientation_Horizontal
	                                               : TileOrientation_Other;
	if (!TavrinTileRules::NeedsLineDef(cell, neighbour, orientation))
		return;
	const TavrinTileType type = TavrinTileRules::GetLineDefTypeForEdge(cell, neighbour);
	// Ledges and ladders are platforms that block from above only.
	if (!isTop && (type == TT_Ledge || type == TT_Ladder))
		return;
	NVec3 start(CellPixels * static_cast<float>(column + x0), CellPixels * static_cast<float>(row + y0), 0.0f);
	NVec3 end(CellPixels * static_cast<float>(column + x1), CellPixels * static_cast<float>(row + y1), 0.0f);
	float push = 0.0f;
	if (type == TT_Deadly || type == TT_Water || type == TT_Toxic || type == TT_VKill || type == TT_HKill)
		push = -LinePush;
	else if (type == TT_Water_Exit)
		push = LinePush;
	start += facing * push;
	end += facing * push;
	AppendLine(datum, MakeTileLine(start, end, type));
}

void CollisionDynamic::CreateGeometryForPattern(GeomCacheDatum& datum, int column, int row, int blockX, int blockY,
                                                const TavrinTileType block[4])
{
	for (const BlockPattern& pattern : Patterns)
	{
		if (block[0] != pattern.Types[0] || block[1] != pattern.Types[1] || block[2] != pattern.Types[2] ||
		    block[3] != pattern.Types[3])
			continue;
		if (column == blockX + pattern.OwnerX && row == blockY + pattern.OwnerY)
			AddPatternedLine(datum, blockX + pattern.X0, blockY + pattern.Y0, blockX + pattern.X1, blockY + pattern.Y1,
			                 0.0f, pattern.LineType);
		return;
	}
}

void CollisionDynamic::AddPatternedLine(GeomCacheDatum& datum, int x0, int y0, int x1, int y1, float offset,
                                        TavrinTileType type)
{
	const NVec3 shift(offset * CellPixels * static_cast<float>(y1 - y0),
	                  -offset * CellPixels * static_cast<float>(x1 - x0), 0.0f);
	const NVec3 start = NVec3(CellPixels * static_cast<float>(x0), CellPixels * static_cast<float>(y0), 0.0f) + shift;
	const NVec3 end = NVec3(CellPixels * static_cast<float>(x1), CellPixels * static_cast<float>(y1), 0.0f) + shift;
	NExpandedCollision line = NExpandedCollision::MakeLine(start, end);
	line.Surface = TavrinWorld::GetPhysMatForTileType(type);
	AppendLine(datum, line);
}

bool CollisionDynamic::InternalPingBlockFunction(NCollisionInterface* mover, bool fromSweep, bool blocking,
                                                 NHashedString surface)
{
	if (surface == PM_XTT_Solid || surface == PM_XTT_Ice || surface == PM_XTT_NoClimb || surface == PM_XTT_NoEffects ||
	    surface == PM_XTT_Soft || surface == PM_XTT_Hard || surface == PM_XTT_VoidSolid || surface == PM_XTT_Crumbling)
		return true;
	if (surface == PM_XTT_HintEdge || surface == PM_XTT_HintWall)
	{
		// Hints steer walking AI-driven entities only.
		NAIComponent* ai = Resolve<NAIComponent>(mover);
		NPhysicsComponent* physics = Resolve<NPhysicsComponent>(mover);
		if (ai == nullptr || physics == nullptr || ai->bIgnoreAllHintWalls)
			return false;
		if (surface == PM_XTT_HintWall)
			return true;
		// A falling or jumping walker passes a hint edge; a grounded one stays on its platform.
		return !ai->bIgnoreHintWalls && (physics->bGrounded || physics->bOldGrounded);
	}
	if (surface == PM_XTT_Water || surface == PM_XTT_Water_Exit || surface == PM_XTT_Toxic || surface == PM_XTT_VKill ||
	    surface == PM_XTT_HKill)
		return !blocking;
	if (surface == PM_XTT_Ledge || surface == PM_XTT_Ladder)
	{
		NPhysicsComponent* physics = Resolve<NPhysicsComponent>(mover);
		return physics == nullptr || !physics->IgnoreShallowLedges();
	}
	if (surface == PM_XTT_Deadly)
	{
		if (!fromSweep)
			return true;
		// Deadly lines are walls for every controlled entity but the player, whose sweeps pass them.
		NEntity* entity = Resolve<NEntity>(mover);
		return entity != nullptr && !entity->IsA(NHashedString("Player", false));
	}
	return false;
}

bool CollisionDynamic::PingsOther(NCollisionInterface* mover, NCollisionResult* result)
{
	if (result == nullptr)
		return true;
	return InternalPingBlockFunction(mover, true, false, result->Feature.Surface);
}

bool CollisionDynamic::BlocksOther(NCollisionInterface* mover, NCollisionResult* result)
{
	if (result == nullptr)
		return true;
	return InternalPingBlockFunction(mover, true, true, result->Feature.Surface);
}

bool CollisionDynamic::BlocksOtherResult(NCollisionInterface* mover, const NCollisionResult& result)
{
	return InternalPingBlockFunction(mover, false, true, result.Feature.Surface);
}

bool CollisionDynamic::RetestNonBlocking(const NCollisionResult& result)
{
	const NHashedString& surface = result.Feature.Surface;
	return surface == PM_XTT_Water || surface == PM_XTT_Toxic || surface == PM_XTT_Water_Exit;
}

bool CollisionDynamic::PassesFilters(uint32_t)
{
	return true;
}

NAABB CollisionDynamic::GetBoundingAABB()
{
	NAABB box;
	box.Min = NVec3(-10000.0f, -10000.0f, -10000.0f);
	box.Max = NVec3(10000.0f, 10000.0f, 10000.0f);
	return box;
}

bool CollisionDynamic::Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface*,
                                  NUtilVector<NCollisionResult>& results)
{
	if (mover == nullptr || Cast<NCollisionBox>(mover) == nullptr)
		return false;
	// A point without controller: the lines are gathered as cached, unexpanded.
	NCollisionPoint probe(EEnforcement_None);
	const NAABB gatherBox = mover->GetStandardTraversalAABB(position, position, 1);
	const NAABB testBox = mover->GetStandardTraversalAABB(position, position, 0);
	NWorkListPool<NExpandedCollision>::Lease geometry;
	GatherExpandedGeometry(results, *geometry, &probe, &probe, gatherBox);

	const NVec3& lo = testBox.Min;
	const NVec3& hi = testBox.Max;
	NSurfaceOverrideComponent* surfaces = Resolve<NSurfaceOverrideComponent>(mover);
	bool appended = false;
	for (uint32_t i = 0; i < geometry->Count; ++i)
	{
		const NExpandedCollision& line = geometry->Data[i];
		const NVec3& a = line.Shape.Line.Start;
		const NVec3& b = line.Shape.Line.End;
		float fraction = 0.0f;
		if (std::fabs(a.x - b.x) < 0.0001f)
		{
			if (a.x < lo.x || a.x > hi.x || (a.y < lo.y && b.y < lo.y) || (a.y > hi.y && b.y > hi.y))
				continue;
			// A box without width lies wholly on the line: nothing of it is behind.
			const float width = hi.x - lo.x;
			if (width > 0.0f)
			{
				fraction = (a.x - lo.x) / width;
				if (a.y > b.y)
					fraction = 1.0f - fraction;
			}
		}
		else if (std::fabs(a.y - b.y) < 0.0001f)
		{
			if (a.y < lo.y || a.y > hi.y || (a.x < lo.x && b.x < lo.x) || (a.x > hi.x && b.x > hi.x))
				continue;
			const float height = hi.y - lo.y;
			if (height > 0.0f)
			{
				fraction = (a.y - lo.y) / height;
				if (a.x < b.x)
					fraction = 1.0f - fraction;
			}
		}
		else
			continue;
		NCollisionResult result;
		result.HitPrimitive = GetHandle();
		result.Fraction = fraction;
		result.Feature = line;
		if (surfaces != nullptr)
			surfaces->OverrideSurface(result.Feature.Surface);
		results.push(result);
		appended = true;
	}
	return appended;
}

bool CollisionDynamic::OnHitByOther(NCollisionInterface*, NCollisionInterface*, const NCollisionResult&)
{
	return false;
}
