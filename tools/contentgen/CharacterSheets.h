#pragma once

#include <string>

// The sheets of the generated levels' characters, written into folder. Each picture is drawn at the
// size of its character's collision box, facing right, its lowest row on the box's lower edge, in the
// top-left corner of its cell; walking and flying creatures have two frames in neighbouring cells.
// "townsfolk_sheet.dds" (256 x 16, 16 x 16 cells, 12 x 16 figures): the Innkeeper, the Pedlar Keeper,
// the Tinker Keeper, the Seeker Archivist, the Vanguard Quartermaster, Hedge-Witch Ama, Old Ferrant,
// Pilgrim Rusk, Tessaly the Clerk, Warden Osk, the Last Warden, then two frames each of the Seeker
// Lookout and the Vanguard Sentry; the last cell is empty.
// "creatures_sheet.dds" (256 x 32, 16 x 16 cells): two frames each of the Gutter Rat (12 x 10), the
// Bramble Crawler (14 x 10), the Cinder Wisp (8 x 8), the Gloam Moth (10 x 10), the Reedwing (12 x 8)
// and the Lamplighter Shade (12 x 12), then the iron chest, the gilded chest and the challenge reward
// (16 x 16 each) and the bullet (4 x 4); on the second row, under each of the three chests, the same
// chest opened, and in its first cells two frames each of the Bristle Pod (12 x 12) and the
// Ironback Beetle (14 x 10), then the Tally Stone (8 x 12), the Buried Cache (10 x 8) and the Ledge
// Mite (10 x 10) clinging to a floor, a wall on its left, a ceiling and a wall on its right.
// "bosses_sheet.dds" (256 x 32, 32 x 32 cells): two frames each of Ironmaw and the Thornmother
// (28 x 28), the Gloamstag and Lanternjack (20 x 20).
// Every colour is a cell of the master palette, the colours the television shows. Holes are fully
// transparent. False when a file cannot be written.
bool WriteCharacterSheets(const std::string& folder);
