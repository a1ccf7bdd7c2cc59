#pragma once

#include <string>

// The sheets of the shipped entities' sprites, written into folder: "vireo_sheet.dds", the player
// (256 x 64: on the first row 16 x 16 frames facing right: standing, four steps of the walk, rising and
// falling, landing, crouching, looking up and two climbing, then empty cells; on the third the attack
// wind-up, the slash, the throw and the crouched slash),
// "crate_sheet.dds", the crate (16 x 16), and "worldobjects_sheet.dds" (64 x 16: the secret and the pop
// block, 16 x 16 each, then the elevator's 32 x 8 platform over the caller's 16 x 8 pad),
// "door_sheet.dds" (64 x 32: the wood, brass and iron doors, 16 x 32 each, then an empty cell),
// "items_sheet.dds" (64 x 32, 16 x 16 cells: the bomb, its blast, the boomerang and the knife, then the
// axe and the spin disc; the last two cells are empty) and "mapfarer_sheet.dds" (64 x 16:
// the overworld walker facing north, south, east and west), the other playable characters'
// "starling_sheet.dds", "grackle_sheet.dds" and "thrush_sheet.dds" (the player's figure in their
// colours), the title's "logo_sheet.dds" (128 x 32) and the save screen's slot frame
// "threeslot_sheet.dds" (32 x 32). Holes are fully transparent.
// False when a file cannot be written.
bool WriteSpriteSheets(const std::string& folder);
