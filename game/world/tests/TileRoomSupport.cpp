/*
 * Sets up a small tile room that tests draw as text and then query for collision lines. SetUp
 * makes a palette whose cell u has type u, so SetType can store a type directly as a tile's CellU.
 * Tiles() creates the collision object on first use, and LinesOf asks it for one cell's geometry.
 */
#include "TileRoomSupport.h"

#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"

namespace tiletest
{

TavrinTileType TypeOf(char c)
{
	switch (c)
	{
	case '#':
		return TT_Solid;
	case 'D':
		return TT_Deadly;
	case '=':
		return TT_Ledge;
	case '~':
		return TT_Water;
	case 'I':
		return TT_Ice;
	case 'T':
		return TT_Toxic;
	case 'H':
		return TT_Ladder;
	case 'V':
		return TT_VKill;
	case 'K':
		return TT_HKill;
	default:
		return TT_None;
	}
}

void TileRoomTest::SetUp()
{
	PlatformerTest::SetUp();
	PerPaletteDatum palette;
	palette.CollisionRows = 1;
	palette.CollisionColumns = 256;
	palette.CollisionGrid = new uint8_t[256];
	for (int u = 0; u < 256; ++u)
		palette.CollisionGrid[u] = static_cast<uint8_t>(u);
	World.Palettes.push(palette);
	// A fresh room holds zeros: palette cell (0, 0), type 0, in every cell.
	(void)World.Rooms[0][0];
	World.CurrentRect = RECT{0, 0, 1, 1};
}

void TileRoomTest::TearDown()
{
	// The collision object points to World and Place, so it goes before the base class tears down.
	Dynamic.reset();
	PlatformerTest::TearDown();
}

void TileRoomTest::Paint(int top, std::initializer_list<const char*> rows, int left)
{
	int row = top;
	for (const char* text : rows)
	{
		// Every character writes its cell; an unlisted one such as '.' clears what was there.
		for (int column = left; *text != '\0'; ++text, ++column)
			SetType(column, row, TypeOf(*text));
		++row;
	}
}

void TileRoomTest::SetType(int column, int row, TavrinTileType type)
{
	// Layer 1 is the layer painted here, and the type goes in as CellU.
	World.Rooms[0][0].Tiles[1][column][row] = TavrinTile{type, 0, TileSource_Plain, 0, 0};
}

CollisionDynamic& TileRoomTest::Tiles()
{
	if (Dynamic == nullptr)
	{
		Dynamic.reset(new CollisionDynamic(EEnforcement_None));
		Dynamic->World = &World;
		Dynamic->SetCollisionFilterType(2);
		Dynamic->SetController(&Place);
		Dynamic->dOtherHitMe.Functions.push(&CollisionDynamic::OnHitByOther);
	}
	return *Dynamic;
}

std::vector<NExpandedCollision> TileRoomTest::LinesOf(int column, int row, NCollisionInterface* mover)
{
	NUtilVector<NExpandedCollision> out;
	Tiles().GetCachedGeometry(out, mover, 0, 0, column, row);
	// Copies the lines out before the engine's vector is freed by hand.
	std::vector<NExpandedCollision> lines(out.Data, out.Data + out.Count);
	out.free();
	return lines;
}

NCollisionInterface* BoxOf(const std::unique_ptr<NEntity>& entity)
{
	return entity->GetComponent<NCollisionComponent>()->GetActivePrimitive();
}

} // namespace tiletest
