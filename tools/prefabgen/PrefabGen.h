#pragma once

#include <string>

#include "procgen/PrefabRecipe.h"

// The prefab generator: from a map's recipe (game/procgen/PrefabRecipe.h) and its hand-made rooms it
// writes the map file's text (packed by tilepack's writer) and the instance definitions the library
// places. Same recipe, same bytes.

// The map text: the hand-made map (baseText) as it is, then below its rooms, after one empty room row,
// one single-cell prefab per layout code and variant, then the set pieces, each in a region whose
// metadata names its role. False with "source:line: reason" when the hand-made map has a prefab cell
// outside every region marked "Ignore", or a piece breaks its board's rules (sizes even, a narrative
// two cells high, each cell's code its board's, a spawn point tagged for its role, the "Intro" piece's
// start).
[[nodiscard]] bool PrefabGenMapText(const PrefabRecipe& recipe, const std::string& baseText, const std::string& source,
                                    std::string& mapText, std::string& error);

// The 7-bit layout codes the library covers: any of 1 and 2, at most one of 4 and 16, at most one of 8
// and 32, 64 only without 8 (60 codes), ascending.
std::string PrefabGenCodeList();
bool PrefabGenCoversCode(unsigned code);

// Writes "<prefix>EntInst_%08x.ndd" (cooked) for every instance of the recipe into folder. An instance
// other than a spawn or start point whose template has a definition source "XK_<template>.xml" in
// templates (none when empty) takes over that source's blocks, its position excepted. False with the
// file that could not be written.
[[nodiscard]] bool PrefabGenWriteInstances(const PrefabRecipe& recipe, const std::string& folder, std::string& error,
                                           const std::string& templates = std::string());

// The command line: prefabgen <recipe.txt> <output.map> [--defs <folder> [--templates <folder>]]
// [--text <output.txt>];
// --help. Returns 0, 1 on a failure (reported on standard error), 2 on a usage error.
int PrefabGenMain(int argc, const char* const* argv);
