#pragma once

// What loot dropped, for the loot tests of combat and of the game: each dropped entity's definition
// file, position and velocity, in the order they were handed to the game's dynamic entities.
#include <span>
#include <string>
#include <vector>

#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"

namespace loottest
{
struct Dropped
{
	std::string File;
	float X, Y, VX, VY;
	bool operator==(const Dropped&) const = default;
};

// Dropped things block nothing (filter 0), so a roll's scatter is never stopped by an earlier drop.
inline constexpr const char* CoinText =
    "<Spatial/><Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"0\">"
    "<Extents><Vector X=\"2\" Y=\"2\"/></Extents></Primitive></Collision>";

inline std::vector<Dropped> DropsOf(std::span<NEntity* const> entities)
{
	std::vector<Dropped> drops;
	for (NEntity* entity : entities)
	{
		NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
		const std::string file = entity->DefFiles.Count > 0 ? entity->DefFiles.Data[0].getString() : "";
		drops.push_back({file, spatial->Game_Curr.Position.x, spatial->Game_Curr.Position.y,
		                 spatial->Game_Curr.Velocity.x, spatial->Game_Curr.Velocity.y});
	}
	return drops;
}
} // namespace loottest
