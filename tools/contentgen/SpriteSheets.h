#pragma once

#include <string>

// The sheets of the shipped entities' sprites, written into folder: "vireo_sheet.dds", the player
// (128 x 16: seven 16 x 16 frames facing right, standing, four steps of the walk, rising and falling,
// then an empty cell),
// and "crate_sheet.dds", the crate (16 x 16). Holes are fully transparent. False when a file cannot be
// written.
bool WriteSpriteSheets(const std::string& folder);
