/*
 * Decides which collision lines lie between neighbouring cells, which tile types kill or carry a
 * walker, and which state of a custom tile is used. The edge rules are directional: they judge the
 * side of cell that faces neighbour, so swapping the two can change the answer. No state is kept
 * between calls.
 */
#include "world/TavrinTileRules.h"

#include "core/NHashedString.h"

namespace
{

bool IsWater(TavrinTileType type)
{
	return type == TT_Water || type == TT_Toxic;
}

} // namespace

TavrinTileType TavrinTileRules::GetLineDefTypeForEdge(TavrinTileType cell, TavrinTileType neighbour)
{
	switch (cell)
	{
	case TT_None:
	case TT_Ledge:
	case TT_Ladder:
	case TT_Soft:
	case TT_Hard:
	case TT_Crumbling:
		return IsWater(neighbour) ? TavrinTileType(TT_Water_Exit) : cell;
	default:
		return cell;
	}
}

bool TavrinTileRules::NeedsLineDef(TavrinTileType cell, TavrinTileType neighbour, TileOrientation orientation)
{
	if (cell == neighbour)
		return false;
	// Air gets a line only against water; against Solid it answers false, while the swapped call
	// (Solid, None) answers true.
	if (cell == TT_None)
		return IsWater(neighbour);
	// VKill and HKill each keep one orientation, so TileOrientation_Other gives neither a line.
	if (cell == TT_VKill)
		return orientation == TileOrientation_Horizontal;
	if (cell == TT_HKill)
		return orientation == TileOrientation_Vertical;
	return true;
}

bool TavrinTileRules::IsKillSurface(TavrinTileType type)
{
	return type == TT_Deadly || type == TT_VKill || type == TT_HKill;
}

bool TavrinTileRules::IsGround(TavrinTileType type)
{
	switch (type)
	{
	case TT_Solid:
	case TT_Ledge:
	case TT_Ice:
	case TT_NoClimb:
	case TT_NoEffects:
	case TT_Ladder:
	case TT_Soft:
	case TT_Hard:
	case TT_Crumbling:
	case TT_VoidSolid:
		return true;
	// Quantum, Custom and the hint types also land here.
	default:
		return false;
	}
}

NPoint TavrinTileRules::ChooseCustomTileState(const CustomTile& tile, const CustomTileSwitch& which)
{
	static const NHashedString replaceName("Replace");
	static const NHashedString visualKey("Visual");
	static const NHashedString collisionKey("Collision");
	static const NHashedString forcing[] = {NHashedString("NoClimb"), NHashedString("NoEffects"),
	                                        NHashedString("VKill"), NHashedString("HKill")};

	int index = 0;
	const NDefFileNode& replace = tile.Definition.GetChildByName(replaceName);
	if (!replace.IsDummy)
	{
		index = 1;
		const NHashedString& key = which == CustomTileSwitch_Visual ? visualKey : collisionKey;
		const NString& value = replace.GetKeyValue(key);
		// A "Replace" node without a value for this key keeps state 1.
		if (!value.IsEmpty())
			index = value.GetInt();
	}
	// Runs after "Replace" and overrides it for both switches: a "Replace" value of 2 becomes 1
	// when "NoClimb" is present.
	for (const NHashedString& name : forcing)
	{
		if (!tile.Definition.GetChildByName(name).IsDummy)
			index = 1;
	}
	// Must precede the fallback below, since state 0 does not exist in an empty list.
	if (tile.States.Count == 0)
		return NPoint(-1, -1);
	// The rules may name a state the tile lacks (a damaged or careless customs file): the first
	// state stands in.
	if (index < 0 || static_cast<uint32_t>(index) >= tile.States.Count)
		index = 0;
	const CustomTileState& state = tile.States.Data[index];
	return NPoint(state.CellU, state.CellV);
}
