#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The recipe of one map's prefab library, read from text (content/game/world/<Map>.prefabs.txt; the
// form is described in content/game/world/README.md). tools/prefabgen turns it into the map file:
// single-cell prefabs for every layout code, drawn by the recipe's rules, and the hand-made set pieces.

// A character of the grids and the tile it stands for, as a map file's legend gives it.
struct RecipeLegend
{
	char Character = 0;
	int32_t U = 0;
	int32_t V = 0;
	int32_t Source = 0;
	int32_t Palette = 0;
	// The sub-palette byte as the map file stores it.
	int32_t Sub = 0;
};

// An instance definition the generator writes ("<prefix>EntInst_%08x.ndd"): its template, its position
// inside the prefab cell in pixels and its spawn tags.
struct RecipeInstance
{
	uint32_t ID = 0;
	std::string Template;
	int32_t X = 0;
	int32_t Y = 0;
	std::vector<std::string> Tags;
	int Line = 0;
};

// One overlay of a variant: a rectangle of one character written on layer 1 where layer 1 is empty
// ("put"), or where layer 1 holds the wall placeholder ("sink": a pool or a pit let into a floor, left
// out where the cell's code opens the floor).
struct RecipePut
{
	char Character = 0;
	int32_t Column = 0;
	int32_t Row = 0;
	int32_t Width = 0;
	int32_t Height = 0;
	bool Sink = false;
};

struct RecipeVariant
{
	std::string Name;
	std::vector<RecipePut> Puts;
};

// An instance placed in one cell of a set piece.
struct RecipePlacement
{
	int32_t CellX = 0;
	int32_t CellY = 0;
	uint32_t ID = 0;
};

// A hand-made set piece: its role ("BossRoom", "MinibossRoom", "Intro", "Middle", "Outro"), the name of
// its boss, miniboss or narrator, its size in prefab cells, the layout code of each cell (row by row),
// its placed instances and one grid per layer (16 × width columns, 14 × height rows; empty when the
// layer is left out).
struct RecipePiece
{
	std::string Role;
	std::string Name;
	int32_t Width = 0;
	int32_t Height = 0;
	std::vector<int32_t> Codes;
	std::vector<RecipePlacement> Placements;
	std::vector<std::string> Grids[3];
	int Line = 0;
};

struct PrefabRecipe
{
	std::string MapName;
	std::string Prefix;
	// The hand-made map text, relative to the recipe's folder.
	std::string Base;
	std::vector<RecipeLegend> Legend;
	char Wall = 0;
	char Back = 0;
	char Ladder = 0;
	// Inclusive ranges of rows or columns of a 16 × 14 cell.
	int32_t CeilingRows[2] = {0, 1};
	int32_t OpeningRows[2] = {4, 9};
	int32_t FloorRows[2] = {10, 13};
	int32_t ShaftColumns[2] = {7, 8};
	int32_t SideColumns = 2;
	std::vector<RecipeInstance> Instances;
	std::vector<uint32_t> Spawns;
	uint32_t Door = 0;
	bool HasDoor = false;
	std::vector<RecipeVariant> Variants;
	std::vector<RecipePiece> Pieces;
};

// Reads recipe text (source names it in messages). False with error "source:line: reason" on the first
// fault: an unknown line, a missing or out-of-range field, a grid row of the wrong width, a character
// outside the legend, a role character or instance that is not declared, a line outside its block.
[[nodiscard]] bool ReadPrefabRecipe(const std::string& text, const std::string& source, PrefabRecipe& recipe,
                                    std::string& error);
