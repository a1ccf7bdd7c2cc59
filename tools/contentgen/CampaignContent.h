#pragma once

#include <string>

// The zero-content campaign's drawn files, written into folder: the tile sheet "XP_Tiles.bmp" (8-bit
// indexed, 128 x 32, 8-pixel cells; its palette the master palette read from palettePath, the
// "nes_palette_w_trans.pal" this tool writes) and the sub-palette atlas "XP_Subpalettes.bmp" (16 x 16,
// 24-bit, three master-palette colours per sub-palette from (0, row)), the level tile sets, the
// ending's pages (EndingContent.h) and the intro's pages (IntroContent.h). False when a file cannot be
// read or written.
bool WriteCampaignContent(const std::string& folder, const std::string& palettePath);
