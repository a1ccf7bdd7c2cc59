#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "PhysicsBodySupport.h"
#include "PhysicsTestSupport.h"
#include "physics/NCollisionResult.h"
#include "world/CollisionDynamic.h"
#include "world/TavrinWorld.h"

namespace tiletest
{

// The tile type a character of a painted room stands for: '.' none, '#' solid, 'D' deadly, '=' ledge,
// '~' water, 'I' ice, 'T' toxic, 'H' ladder, 'V' vertical kill, 'K' horizontal kill.
TavrinTileType TypeOf(char c);

// One room (0, 0), alone in the bounds, over a palette whose cell (u, 0) has type u, and the tile
// collision over it, as the world entity sets it up (filter type 2, a controller at the origin, hits
// on it answered false). Beside the room lies void (solid); below it a hole (a kill line). Physics runs
// in the game's plane (WorldUp (0, -1, 0)).
class TileRoomTest : public physicstest::PlatformerTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Paints rows of the room from row top, one character per column from column left.
	void Paint(int top, std::initializer_list<const char*> rows, int left = 0);
	void SetType(int column, int row, TavrinTileType type);
	// The tile collision, made on first use (after painting: a cell's lines never change once made).
	CollisionDynamic& Tiles();
	// The lines one cell gives mover (unexpanded for null).
	std::vector<NExpandedCollision> LinesOf(int column, int row, NCollisionInterface* mover = nullptr);

	TavrinWorld World;
	std::unique_ptr<CollisionDynamic> Dynamic;
	physicstest::FixedController Place;
};

// The active primitive of the entity's collision component (its box, as the movers here are built).
NCollisionInterface* BoxOf(const std::unique_ptr<NEntity>& entity);

} // namespace tiletest
