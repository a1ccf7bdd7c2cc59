// Which tile sides need collision lines, of which type, and which state a custom tile takes.
#include "world/TavrinTileRules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Each row is judged from the side of cell, so the two directions across one side can differ: air
// beside solid needs no line, while solid beside air needs one of type TT_Solid. Air, a ladder or
// a ledge beside water or toxic gives TT_Water_Exit.
TEST(TavrinTileRules, LineTypesAndWhichSidesNeedThem)
{
	struct Case
	{
		const char* what;
		TavrinTileType cell, neighbour;
		TileOrientation orientation;
		bool needs;
		TavrinTileType type;
	};
	const Case cases[] = {
	    {"air beside water", TT_None, TT_Water, TileOrientation_Horizontal, true, TT_Water_Exit},
	    {"air beside toxic", TT_None, TT_Toxic, TileOrientation_Vertical, true, TT_Water_Exit},
	    {"water beside air", TT_Water, TT_None, TileOrientation_Horizontal, true, TT_Water},
	    {"water beside water", TT_Water, TT_Water, TileOrientation_Horizontal, false, TT_Water},
	    {"air beside solid", TT_None, TT_Solid, TileOrientation_Horizontal, false, TT_None},
	    {"solid beside air", TT_Solid, TT_None, TileOrientation_Vertical, true, TT_Solid},
	    {"vkill on a horizontal side", TT_VKill, TT_None, TileOrientation_Horizontal, true, TT_VKill},
	    {"vkill on a vertical side", TT_VKill, TT_None, TileOrientation_Vertical, false, TT_VKill},
	    {"hkill on a vertical side", TT_HKill, TT_Solid, TileOrientation_Vertical, true, TT_HKill},
	    {"hkill on a horizontal side", TT_HKill, TT_Solid, TileOrientation_Horizontal, false, TT_HKill},
	    {"ladder beside toxic", TT_Ladder, TT_Toxic, TileOrientation_Horizontal, true, TT_Water_Exit},
	    {"ledge beside water", TT_Ledge, TT_Water, TileOrientation_Horizontal, true, TT_Water_Exit},
	    {"soft, hard, crumbling beside water", TT_Crumbling, TT_Water, TileOrientation_Other, true, TT_Water_Exit},
	    {"solid beside water keeps its type", TT_Solid, TT_Water, TileOrientation_Horizontal, true, TT_Solid},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(TavrinTileRules::NeedsLineDef(c.cell, c.neighbour, c.orientation), c.needs) << c.what;
		// The type is checked even in rows that need no line, as it does not depend on the
		// orientation: VKill on a vertical side still answers TT_VKill.
		EXPECT_EQ(TavrinTileRules::GetLineDefTypeForEdge(c.cell, c.neighbour), c.type) << c.what;
	}
	// The crumbling row stands for three types; soft and hard are checked here for the line type.
	EXPECT_EQ(TavrinTileRules::GetLineDefTypeForEdge(TT_Soft, TT_Toxic), TT_Water_Exit);
	EXPECT_EQ(TavrinTileRules::GetLineDefTypeForEdge(TT_Hard, TT_Water), TT_Water_Exit);
}

// A custom tile with states at cells (10, 0), (11, 0), (12, 0) and the given rules.
CustomTile Custom(std::initializer_list<std::pair<const char*, const char*>> blocks, int states = 3)
{
	CustomTile tile;
	// Each pair is a block name and either null, for a block without keys, or one Key=Value text.
	for (const auto& block : blocks)
	{
		NDefFileNode& node = tile.Definition.GetChildForOutput(NHashedString(block.first));
		if (block.second != nullptr)
		{
			// The text must contain an '='. For "Visual=2" the key is the first 6 characters and
			// the value is what follows the sign.
			const char* equals = strchr(block.second, '=');
			node.SetKeyValue(NHashedString(NString(block.second, int(equals - block.second)).getString()), equals + 1);
		}
	}
	// State i sits at cell (10 + i, 0), so an expected 12 means state 2.
	for (int i = 0; i < states; ++i)
		tile.States.push(CustomTileState{NString(), NString(), NDefFileNode(), 10 + i, 0});
	return tile;
}

TEST(TavrinTileRules, CustomTileStates)
{
	struct Case
	{
		const char* what;
		CustomTile tile;
		int visual, collision;
	};
	// State 0 is the default and a bare Replace selects state 1. A Visual or Collision key moves
	// just its own switch, so Visual=2 gives 12 and 11; adding NoClimb brings both back to state
	// 1. A number outside the list, 7 or -1, falls back to state 0.
	const Case cases[] = {
	    {"no rules", Custom({}), 10, 10},
	    {"Replace without keys", Custom({{"Replace", nullptr}}), 11, 11},
	    {"Replace Visual 2", Custom({{"Replace", "Visual=2"}}), 12, 11},
	    {"Replace Collision 2", Custom({{"Replace", "Collision=2"}}), 11, 12},
	    {"Replace Visual 2 and NoClimb", Custom({{"Replace", "Visual=2"}, {"NoClimb", nullptr}}), 11, 11},
	    {"NoEffects alone", Custom({{"NoEffects", nullptr}}), 11, 11},
	    {"VKill", Custom({{"VKill", nullptr}}), 11, 11},
	    {"HKill", Custom({{"HKill", nullptr}}), 11, 11},
	    {"a state the tile lacks", Custom({{"Replace", "Visual=7"}}), 10, 11},
	    {"a negative state", Custom({{"Replace", "Visual=-1"}}), 10, 11},
	    {"Replace on a one-state tile", Custom({{"Replace", nullptr}}, 1), 10, 10},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(TavrinTileRules::ChooseCustomTileState(c.tile, CustomTileSwitch_Visual), NPoint(c.visual, 0))
		    << c.what;
		EXPECT_EQ(TavrinTileRules::ChooseCustomTileState(c.tile, CustomTileSwitch_Collision), NPoint(c.collision, 0))
		    << c.what;
	}
	// With no state 0 to fall back to, the answer is cell (-1, -1).
	EXPECT_EQ(TavrinTileRules::ChooseCustomTileState(Custom({}, 0), CustomTileSwitch_Visual), NPoint(-1, -1))
	    << "a tile without states";
}

} // namespace
