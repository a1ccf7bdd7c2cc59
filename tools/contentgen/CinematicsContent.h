#pragma once

#include <string>

// The boss intro's banner, "bossintro_banner.dds" (256 x 64): a dark band, half see-through, between
// two gold rules, with a small diamond at each end; the archetype and the title are written over it.
// False when the file cannot be written.
bool WriteCinematicsContent(const std::string& folder);
