#pragma once

#include <string>

// The game's drawn content, written into folder: the menu font "Structia_40_1024" and the game's
// pixel font "PressStart2P_6_Var" and the public-test notice's font "Calibri_24_1024" (".uv" glyph
// files and ".dds" atlases), the controller glyphs in
// pixel style ("xbox_pixel.dds", "ps_pixel.dds", "gen_pixel.dds"), the menu underlay panel
// "tavrin_underlay.dds", the menu font's overlay "tavrin_font_overlay.dds", the start-up picture
// "splash.bmp" and the CRT tuner's pictures "crttuner_back.bmp" and "crttuner_ball.bmp". False when a
// file cannot be written.
bool WriteGameContent(const std::string& folder);
