/*
 * Turns a recipe into a packed map of prefabs and, on request, instance definition files.
 * PrefabGenMain reads the recipe and its base map, PrefabGenMapText builds the map text,
 * TilePackText turns that into the bytes to write, and PrefabGenWriteInstances saves the
 * definitions last. The layout code, a sum of the Open, Climb and Door bits, ties the steps
 * together: it decides what DrawCell draws, what CheckPiece accepts and what FlagsLine writes.
 * Failures travel up as false with a message in error, which PrefabGenMain prints.
 */
#include "PrefabGen.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/NDefFile.h"
#include "data/NFileIO.h"
#include "data/NXMLFile.h"
#include "tilepack/TilePackTool.h"

namespace
{

// The size of one cell in characters. DrawCell fills grids of this size, and the set pieces'
// larger grids are cut into blocks of it.
constexpr int CellColumns = 16;
constexpr int CellRows = 14;
// Library cells per row of prefab positions (eight rooms).
constexpr int LibraryRowCells = 16;

// Each bit is one property of a cell and a code is their sum: 3 is open to the left and right, 9
// is open to the left and downwards.
constexpr unsigned OpenLeft = 1;
constexpr unsigned OpenRight = 2;
constexpr unsigned OpenUp = 4;
constexpr unsigned OpenDown = 8;
constexpr unsigned ClimbUp = 16;
constexpr unsigned ClimbDown = 32;
constexpr unsigned Door = 64;

std::string Hex(uint32_t value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "0x%x", value);
	return text;
}

// Quotes text for a map text line.
std::string Quote(const std::string& text)
{
	std::string out = "\"";
	for (char c : text)
	{
		if (c == '"' || c == '\\')
			out.push_back('\\');
		out.push_back(c);
	}
	return out + "\"";
}

// Returns the first instance with this ID, or null when the recipe has none. The pointer refers
// into recipe.Instances, so it lasts only as long as that list is left unchanged.
const RecipeInstance* FindInstance(const PrefabRecipe& recipe, uint32_t id)
{
	for (const RecipeInstance& instance : recipe.Instances)
		if (instance.ID == id)
			return &instance;
	return nullptr;
}

// The nine flag bytes whose code (byte 0: 64, 1: 2, 2: 4, 3: 16, 5: 1, 7: 32, 8: 8) is code.
std::string FlagsLine(unsigned code)
{
	// The position in this array is the byte's number, and bytes 4 and 6 stay 0 for every code.
	// Code 9 (OpenLeft and OpenDown) sets bytes 5 and 8 and gives "flags 0 0 0 0 0 1 0 0 1".
	const int bytes[9] = {code & Door ? 1 : 0,
	                      code & OpenRight ? 1 : 0,
	                      code & OpenUp ? 1 : 0,
	                      code & ClimbUp ? 1 : 0,
	                      0,
	                      code & OpenLeft ? 1 : 0,
	                      0,
	                      code & ClimbDown ? 1 : 0,
	                      code & OpenDown ? 1 : 0};
	std::string line = "flags";
	for (int b : bytes)
		line += " " + std::to_string(b);
	return line + "\n";
}

std::string InstanceLine(uint32_t id)
{
	return "instance " + Hex(id) + " a \"\" b \"\" c \"\"\n";
}

// One single-cell prefab of the library: walls round the cell with the openings, floor, ceiling,
// ladders and door its code asks for, then the variant's overlays where layer 1 is still empty (or, sunk,
// where it holds the wall), and the background placeholder behind every empty cell.
void DrawCell(const PrefabRecipe& recipe, unsigned code, const RecipeVariant& variant, std::string layers[3][CellRows])
{
	// The caller reuses the same layers for every cell, so the previous drawing has to be cleared
	// first. Layer 2 is not drawn on afterwards and stays blank.
	for (int layer = 0; layer < 3; ++layer)
		for (int row = 0; row < CellRows; ++row)
			layers[layer][row].assign(CellColumns, '.');
	std::string* main = layers[1];
	// Both ends of a range belong to it: a range of 3 to 5 covers three rows or columns.
	const auto inRange = [](int value, const int32_t range[2]) { return value >= range[0] && value <= range[1]; };
	const auto shaft = [&](int column) { return inRange(column, recipe.ShaftColumns); };
	for (int row = 0; row < CellRows; ++row)
		for (int column = 0; column < CellColumns; ++column)
		{
			const bool opening = inRange(row, recipe.OpeningRows);
			// With SideColumns at 2, the side walls are columns 0 and 1 and columns 14 and 15. An
			// open side loses its wall only in OpeningRows; above and below them the wall remains.
			const bool left = column < recipe.SideColumns && !(opening && (code & OpenLeft));
			const bool right = column >= CellColumns - recipe.SideColumns && !(opening && (code & OpenRight));
			const bool ceiling = inRange(row, recipe.CeilingRows) && !(code & OpenUp);
			const bool floor = inRange(row, recipe.FloorRows) && !(code & OpenDown);
			char c = left || right || ceiling || floor ? recipe.Wall : '.';
			// Ladders are chosen after the walls so that they replace them: a climb up passes
			// through a closed ceiling, and a climb down through a closed floor. Outside
			// ShaftColumns the floor and ceiling stay whole.
			if (shaft(column))
			{
				// A climb up runs from the cell's top to its floor, a climb down through the floor.
				if ((code & ClimbUp) && row < recipe.FloorRows[0])
					c = recipe.Ladder;
				if ((code & ClimbDown) && inRange(row, recipe.FloorRows))
					c = recipe.Ladder;
			}
			main[row][column] = c;
		}
	// A put replaces only '.' or, when sunk, only the wall character, and leaves other characters
	// such as a ladder as they are. Puts are applied in the variant's order, so where two overlap,
	// the earlier one normally keeps its characters.
	for (const RecipePut& put : variant.Puts)
		for (int column = put.Column; column < put.Column + put.Width; ++column)
			for (int row = put.Row; row < put.Row + put.Height; ++row)
				if (main[row][column] == (put.Sink ? recipe.Wall : '.'))
					main[row][column] = put.Character;
	// Runs after the puts, since only then is it known which cells of layer 1 are still empty.
	for (int row = 0; row < CellRows; ++row)
		for (int column = 0; column < CellColumns; ++column)
			if (main[row][column] == '.')
				layers[0][row][column] = recipe.Back;
}

void AppendGrid(std::string& text, int layer, const std::vector<std::string>& rows)
{
	text += "grid " + std::to_string(layer) + "\n";
	for (const std::string& row : rows)
		text += row + "\n";
}

// The codes every cell of a piece must carry: the board's layout for a set piece of its size (one room:
// top 10, 9, bottom 7, 7; the "Intro" piece has no way in on the left, so its bottom-left is 6; taller
// boards open to their neighbours in quarter row 1 and are open inside).
unsigned ExpectedCode(const RecipePiece& piece, int x, int y)
{
	// In a piece four cells wide and four high, cell (0, 1) starts with right, up and down (14)
	// and row 1 adds left, giving 15. Cell (0, 2) stays at 14, and cell (0, 3) has right and up,
	// 6.
	unsigned code = 0;
	if (x > 0)
		code |= OpenLeft;
	if (x < piece.Width - 1)
		code |= OpenRight;
	if (y > 0)
		code |= OpenUp;
	if (y < piece.Height - 1)
		code |= OpenDown;
	if (y == 1)
		code |= OpenLeft | OpenRight;
	// Must follow the row 1 rule, which has just set the bit that is cleared here: 7 becomes 6.
	if (piece.Role == "Intro" && x == 0 && y == 1)
		code &= ~OpenLeft;
	return code;
}

// Boss and miniboss pieces use their role as the element's name, and other roles become the Use of
// a Narrative. The text holds double quotes, so the caller passes it through Quote before putting
// it on a region line.
std::string PieceMetadata(const RecipePiece& piece)
{
	if (piece.Role == "BossRoom" || piece.Role == "MinibossRoom")
		return "<" + piece.Role + "><Boss Name=\"" + piece.Name + "\"/></" + piece.Role + ">";
	return "<Narrative Use=\"" + piece.Role + "\"><Narrator Name=\"" + piece.Name + "\"/></Narrative>";
}

// Refuses a piece that does not fit the board it stands for. The size is checked first, because
// whole rooms are what keeps the pieces aligned when PrefabGenMapText sets them side by side.
// Codes is read row by row, so cell (1, 1) of a piece two cells wide is entry 3.
bool CheckPiece(const PrefabRecipe& recipe, const RecipePiece& piece, const std::string& source, std::string& error)
{
	const std::string where = source + ":" + std::to_string(piece.Line) + ": piece \"" + piece.Name + "\"";
	if (piece.Width % 2 != 0 || piece.Height % 2 != 0)
	{
		error = where + ": its size " + std::to_string(piece.Width) + " x " + std::to_string(piece.Height) +
		        " is not whole rooms (even)";
		return false;
	}
	const bool narrative = piece.Role == "Intro" || piece.Role == "Middle" || piece.Role == "Outro";
	if (narrative && piece.Height != 2)
	{
		error = where + ": a narrative is two cells high";
		return false;
	}
	for (int y = 0; y < piece.Height; ++y)
		for (int x = 0; x < piece.Width; ++x)
		{
			const int code = piece.Codes[static_cast<size_t>(y * piece.Width + x)];
			const unsigned expected = ExpectedCode(piece, x, y);
			if (static_cast<unsigned>(code) != expected)
			{
				error = where + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + ") has code " +
				        std::to_string(code) + ", its board's layout is " + std::to_string(expected);
				return false;
			}
		}
	// A boss room needs a "Boss" tag, a miniboss room "Miniboss" and any other role "NPC". One
	// matching placement is enough, and the "Start" instance of an "Intro" piece may be a
	// different one.
	const char* wanted = piece.Role == "BossRoom" ? "Boss" : (piece.Role == "MinibossRoom" ? "Miniboss" : "NPC");
	bool tagged = false;
	bool start = false;
	for (const RecipePlacement& placement : piece.Placements)
	{
		const RecipeInstance* instance = FindInstance(recipe, placement.ID);
		for (const std::string& tag : instance->Tags)
			tagged = tagged || tag == wanted;
		start = start || instance->Template == "Start";
	}
	if (!tagged)
	{
		error = where + ": no spawn point tagged \"" + wanted + "\"";
		return false;
	}
	if (piece.Role == "Intro" && !start)
	{
		error = where + ": the \"Intro\" piece holds no instance of template \"Start\"";
		return false;
	}
	return true;
}

// Reads the hand-made map's prefab positions and regions: every prefab must lie in a region whose
// metadata has "Ignore". bottom is one past the last prefab row.
bool ScanBase(const std::string& baseText, const std::string& baseName, int& bottom, std::string& error)
{
	struct Region
	{
		long X, Y, W, H;
		bool Ignore;
	};
	// cellLines runs parallel to cells and keeps each prefab's line number for the error message.
	std::vector<std::pair<long, long>> cells;
	std::vector<int> cellLines;
	std::vector<Region> regions;
	std::istringstream in(baseText);
	std::string line;
	int number = 0;
	while (std::getline(in, line))
	{
		++number;
		long a = 0, b = 0, c = 0, d = 0;
		// The number of fields read tells the line kinds apart; a line that is neither a prefab
		// nor a region is passed over.
		if (std::sscanf(line.c_str(), "prefab %ld %ld", &a, &b) == 2)
		{
			cells.emplace_back(a, b);
			cellLines.push_back(number);
		}
		else if (std::sscanf(line.c_str(), "region %ld %ld %ld %ld", &a, &b, &c, &d) == 4)
			regions.push_back(Region{a, b, c, d, line.find("<Ignore") != std::string::npos});
	}
	// Coverage is tested only after the whole text is read, because a region may come later than
	// the prefabs it covers. A base without prefabs leaves bottom at 0.
	bottom = 0;
	for (size_t i = 0; i < cells.size(); ++i)
	{
		// A region's far edges are outside it: X 0 with W 2 covers columns 0 and 1. One region has
		// to hold the prefab by itself and be marked.
		bool covered = false;
		for (const Region& region : regions)
			covered = covered || (region.Ignore && cells[i].first >= region.X && cells[i].first < region.X + region.W &&
			                      cells[i].second >= region.Y && cells[i].second < region.Y + region.H);
		if (!covered)
		{
			error = baseName + ":" + std::to_string(cellLines[i]) + ": prefab (" + std::to_string(cells[i].first) +
			        ", " + std::to_string(cells[i].second) + ") lies in no region marked \"Ignore\"";
			return false;
		}
		if (cells[i].second + 1 > bottom)
			bottom = static_cast<int>(cells[i].second + 1);
	}
	return true;
}

} // namespace

// A cell can't be both open and climbed in the same direction, nor have a door with an open floor.
// So 20 (4 + 16), 40 (8 + 32) and 72 (64 + 8) are left out, while 68 (64 + 4) stays. That leaves
// 60 of the 128 codes. PrefabGenMapText and the help text both ask this function, so the list
// printed matches the library written.
bool PrefabGenCoversCode(unsigned code)
{
	if (code > 127)
		return false;
	if ((code & OpenUp) && (code & ClimbUp))
		return false;
	if ((code & OpenDown) && (code & ClimbDown))
		return false;
	return !((code & Door) && (code & OpenDown));
}

std::string PrefabGenCodeList()
{
	std::string list;
	for (unsigned code = 0; code < 128; ++code)
		if (PrefabGenCoversCode(code))
			list += (list.empty() ? "" : " ") + std::to_string(code);
	return list;
}

// Checks the base and every set piece before touching mapText, so a refused recipe leaves the
// caller's text as it was. The order of codes, variants and pieces fixes each prefab's position,
// and reordering the recipe's variants or pieces moves them.
bool PrefabGenMapText(const PrefabRecipe& recipe, const std::string& baseText, const std::string& source,
                      std::string& mapText, std::string& error)
{
	int bottom = 0;
	if (!ScanBase(baseText, recipe.Base.empty() ? source : recipe.Base, bottom, error))
		return false;
	for (const RecipePiece& piece : recipe.Pieces)
		if (!CheckPiece(recipe, piece, source, error))
			return false;

	mapText = baseText;
	// Without this, a base that does not end in a newline would run its last line into the next
	// one.
	if (!mapText.empty() && mapText.back() != '\n')
		mapText += "\n";
	mapText += "# The library of " + recipe.MapName + ", written by prefabgen from " + source + ".\n";
	for (const RecipeLegend& entry : recipe.Legend)
		mapText += std::string("legend ") + entry.Character + " " + std::to_string(entry.U) + " " +
		           std::to_string(entry.V) + " " + std::to_string(entry.Source) + " " + std::to_string(entry.Palette) +
		           " " + std::to_string(entry.Sub) + "\n";

	// Below the hand-made rooms, after one empty room row, starting on a room's top.
	const int top = ((bottom + 1) / 2) * 2 + 2;
	// Counts the prefabs written across codes and variants. Codes that are not covered use no
	// number, so the library has no gaps.
	int index = 0;
	std::string layers[3][CellRows];
	for (unsigned code = 0; code < 128; ++code)
	{
		if (!PrefabGenCoversCode(code))
			continue;
		for (const RecipeVariant& variant : recipe.Variants)
		{
			// Fills rows of 16 from the left: index 17 lands in column 1 of the second row, top +
			// 1. For the row above, bottom 5 gives a top of 8, bottom 4 gives 6 and an empty base
			// gives 2.
			const int x = index % LibraryRowCells;
			const int y = top + index / LibraryRowCells;
			++index;
			mapText += "prefab " + std::to_string(x) + " " + std::to_string(y) + "\n";
			if (code & Door)
				mapText += InstanceLine(recipe.Door);
			// Spawn points go only into cells with a floor. A climb down keeps its floor outside
			// the shaft, so it gets them as well.
			if (!(code & OpenDown))
				for (uint32_t id : recipe.Spawns)
					mapText += InstanceLine(id);
			DrawCell(recipe, code, variant, layers);
			for (int layer = 0; layer < 3; ++layer)
			{
				// A layer of nothing but '.' is left out of the text.
				bool used = false;
				for (const std::string& row : layers[layer])
					used = used || row.find_first_not_of('.') != std::string::npos;
				if (used)
					AppendGrid(mapText, layer, std::vector<std::string>(layers[layer], layers[layer] + CellRows));
			}
			mapText += FlagsLine(code);
		}
	}

	// The set pieces, side by side on the room row after the library.
	const int pieceTop = top + ((index + LibraryRowCells - 1) / LibraryRowCells + 1) / 2 * 2;
	int pieceLeft = 0;
	// Region lines are gathered here while the prefabs are written and are appended after the last
	// of them.
	std::string regions;
	for (const RecipePiece& piece : recipe.Pieces)
	{
		for (int cy = 0; cy < piece.Height; ++cy)
			for (int cx = 0; cx < piece.Width; ++cx)
			{
				mapText += "prefab " + std::to_string(pieceLeft + cx) + " " + std::to_string(pieceTop + cy) + "\n";
				for (const RecipePlacement& placement : piece.Placements)
					if (placement.CellX == cx && placement.CellY == cy)
						mapText += InstanceLine(placement.ID);
				for (int layer = 0; layer < 3; ++layer)
				{
					if (piece.Grids[layer].empty())
						continue;
					// Cuts this cell's block out of the piece's grid: cell (1, 1) takes rows 14 to
					// 27 and columns 16 to 31. The grid therefore has to be Height * 14 rows of
					// Width * 16 characters.
					std::vector<std::string> rows;
					for (int row = 0; row < CellRows; ++row)
						rows.push_back(piece.Grids[layer][cy * CellRows + row].substr(cx * CellColumns, CellColumns));
					AppendGrid(mapText, layer, rows);
				}
				mapText += FlagsLine(static_cast<unsigned>(piece.Codes[static_cast<size_t>(cy * piece.Width + cx)]));
			}
		regions += "region " + std::to_string(pieceLeft) + " " + std::to_string(pieceTop) + " " +
		           std::to_string(piece.Width) + " " + std::to_string(piece.Height) + " meta " +
		           Quote(PieceMetadata(piece)) + "\n";
		// CheckPiece has made sure that every width is even, so each piece starts on a room's left
		// edge.
		pieceLeft += piece.Width;
	}
	mapText += regions;
	return true;
}

namespace
{
// The blocks of the template's definition source ("XK_<template>.xml" in the folder) that an instance
// takes over: every one but its own position, which the instance gives; depth is the template's z (its
// place in front of or behind the player, who stands at 0), left as it was when the template has none.
// False when the folder holds no such source, or it holds no element.
bool TemplateBlocks(const std::string& templates, const std::string& name, NDefFile& out, std::string& depth)
{
	// Each way of returning false comes before the first AddChild, so the caller's definition and
	// depth are unchanged when there is nothing to take over.
	if (templates.empty())
		return false;
	std::string path = templates;
	path.append("/XK_").append(name).append(".xml");
	if (!FileExists(path.c_str()))
		return false;
	NXMLFile xml;
	xml.LoadXMLFile(path.c_str(), true);
	if (xml.Trees.Count == 0)
		return false;
	NDefFile source;
	NDefFile::BuildFromXMLFile_TreeArray(source, xml.Trees);
	static const NHashedString spatialName("Spatial");
	static const NHashedString positionName("Position");
	for (uint32_t i = 0; i < source.Children.Count; ++i)
	{
		const NDefFileNode& block = source.Children.Data[i];
		if (block.Name != spatialName)
		{
			out.AddChild(block);
			continue;
		}
		// Spatial is rebuilt without its Position instead of being copied whole, so the other
		// placement data survives and the caller can add a Position of its own.
		NDefFileNode spatial;
		spatial.Name = block.Name;
		spatial.KeyValues = block.KeyValues;
		for (uint32_t c = 0; c < block.Children.Count; ++c)
			if (block.Children.Data[c].Name != positionName)
				spatial.AddChild(block.Children.Data[c]);
		static const NHashedString vectorName("Vector");
		static const NHashedString zKey("Z");
		const NDefFileNode& vector = block.GetChildByName(positionName).GetChildByName(vectorName);
		// A template without a Position, a Vector or a Z leaves depth at the caller's value.
		if (!vector.IsDummy && vector.HasKey(zKey))
			depth = vector.GetKeyValue(zKey).getString();
		out.AddChild(spatial);
	}
	return true;
}
} // namespace

// Writes one file per instance and stops at the first that can't be saved; files written before it
// remain. A template whose source is missing is not an error: the instance then keeps its own
// place with a depth of 0.
bool PrefabGenWriteInstances(const PrefabRecipe& recipe, const std::string& folder, std::string& error,
                             const std::string& templates)
{
	for (const RecipeInstance& instance : recipe.Instances)
	{
		char name[64];
		// The ID is padded to eight hex digits: 0x1a gives "EntInst_0000001a.ndd", with the
		// recipe's prefix in front.
		std::snprintf(name, sizeof(name), "EntInst_%08x.ndd", instance.ID);
		const std::string path = folder + "/" + recipe.Prefix + name;
		NDefFile def;
		def.GetChildForOutput(NHashedString("EntInst"))
		    .SetKeyValue(NHashedString("Template"), instance.Template.c_str());
		// The factory records the template's name without applying it: the blocks the level needs of a
		// spawn point (its facing and its deletion once used) or of a start point are written here too.
		const bool spawnPoint = instance.Template.size() > 12 &&
		                        instance.Template.compare(instance.Template.size() - 12, 12, " Spawn Point") == 0;
		// The suffix is 12 characters long and the name must be longer, so " Spawn Point" with
		// nothing before it does not count as a spawn point.
		if (spawnPoint || instance.Template == "Start")
			def.GetChildForOutput(NHashedString("Class")).SetKeyValue(NHashedString("Name"), "TavrinEntity");
		if (spawnPoint)
		{
			def.GetChildForOutput(NHashedString("Facing")).SetKeyValue(NHashedString("Facing"), "Right");
			(void)def.GetChildForOutput(NHashedString("Delete"));
		}
		if (instance.Template == "Start")
			(void)def.GetChildForOutput(NHashedString("DebugStart"));
		// The level builds an instance from its definition alone: any other object (a secret, an
		// elevator, an enemy) carries its template's blocks, then its own place.
		std::string depth = "0";
		if (!spawnPoint && instance.Template != "Start")
			(void)TemplateBlocks(templates, instance.Template, def, depth);
		// Start points and door proxies are built in a room load's early pass: the player is placed on a
		// start before the rest of the room comes, and a door must stand when a door wipe's load ends.
		if (instance.Template == "DoorProxy" || instance.Template == "Start")
			(void)def.GetChildForOutput(NHashedString("EarlyBuild"));
		// X and Y are the instance's own, while Z is the template's depth if TemplateBlocks found
		// one and otherwise 0.
		NDefFileNode vector;
		vector.Name = NHashedString("Vector");
		vector.SetKeyValue(NHashedString("X"), std::to_string(instance.X).c_str());
		vector.SetKeyValue(NHashedString("Y"), std::to_string(instance.Y).c_str());
		vector.SetKeyValue(NHashedString("Z"), depth.c_str());
		def.GetChildForOutput(NHashedString("Spatial")).GetChildForOutput(NHashedString("Position")).AddChild(vector);
		if (!instance.Tags.empty())
		{
			// One Tag block holds a child per tag, in the recipe's order; an instance without tags
			// gets no block.
			NDefFileNode& block = def.GetChildForOutput(NHashedString("Tag"));
			for (const std::string& tag : instance.Tags)
			{
				NDefFileNode child;
				child.Name = NHashedString("Tag");
				child.SetKeyValue(NHashedString("Name"), tag.c_str());
				block.AddChild(child);
			}
		}
		if (!def.SaveCooked(path.c_str()))
		{
			error = "cannot write " + path;
			return false;
		}
	}
	return true;
}

namespace
{

// Reads in binary mode so that the bytes arrive unchanged. An empty file counts as read and gives
// an empty text.
bool ReadWhole(const std::string& path, std::string& text)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::ostringstream buffer;
	buffer << in.rdbuf();
	text = buffer.str();
	return true;
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
	std::ofstream out(path, std::ios::binary);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

void Usage(FILE* to)
{
	std::fprintf(to,
	             "usage: prefabgen <recipe.txt> <output.map> [--defs <folder> [--templates <folder>]]\n"
	             "                 [--text <output.txt>]\n"
	             "       prefabgen --help\n"
	             "Writes a map's prefab library from its recipe: the hand-made rooms the recipe names as\n"
	             "\"base\", then one single-cell prefab per layout code and variant, then the set pieces.\n"
	             "--defs writes the instance definitions (<prefix>EntInst_%%08x.ndd) into the folder;\n"
	             "--templates names the folder of the templates' definition sources (XK_<name>.xml),\n"
	             "whose blocks an instance other than a spawn or start point takes over;\n"
	             "--text also writes the map text tilepack packs. Layout codes covered: %s\n",
	             PrefabGenCodeList().c_str());
}

// Gives "." for a path without a slash, so that the result can always be joined with "/" and a
// file name. For "/a.txt" it is empty, and the joined path still starts at the root.
std::string FolderOf(const std::string& path)
{
	const size_t slash = path.find_last_of('/');
	return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

// Returns 0 on success, 1 when a file or the recipe is refused and 2 on a usage error. The text
// and the packed bytes are both complete before the first file is written, so a recipe that is
// refused leaves an existing output map alone.
int PrefabGenMain(int argc, const char* const* argv)
{
	std::vector<std::string> positional;
	std::string defs;
	std::string templates;
	std::string textOut;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		if (arg == "--help" || arg == "-h")
		{
			Usage(stdout);
			return 0;
		}
		// An option given last, without its value, fails the i + 1 test and falls through to the
		// branch that prints the usage.
		if ((arg == "--defs" || arg == "--text") && i + 1 < argc)
			(arg == "--defs" ? defs : textOut) = argv[++i];
		else if (arg == "--templates" && i + 1 < argc)
			templates = argv[++i];
		else if (!arg.empty() && arg[0] == '-')
		{
			Usage(stderr);
			return 2;
		}
		else
			positional.push_back(arg);
	}
	if (positional.size() != 2)
	{
		Usage(stderr);
		return 2;
	}
	const std::string& recipePath = positional[0];
	std::string recipeText, error;
	if (!ReadWhole(recipePath, recipeText))
	{
		std::fprintf(stderr, "prefabgen: cannot read %s\n", recipePath.c_str());
		return 1;
	}
	PrefabRecipe recipe;
	if (!ReadPrefabRecipe(recipeText, recipePath, recipe, error))
	{
		std::fprintf(stderr, "prefabgen: %s\n", error.c_str());
		return 1;
	}
	std::string baseText;
	// The base is looked up beside the recipe, not in the current folder: "maps/a.txt" with base
	// "b.map" reads "maps/b.map".
	const std::string basePath = FolderOf(recipePath) + "/" + recipe.Base;
	if (!recipe.Base.empty() && !ReadWhole(basePath, baseText))
	{
		std::fprintf(stderr, "prefabgen: %s: cannot read the base map %s\n", recipePath.c_str(), basePath.c_str());
		return 1;
	}
	// Without a base the text still needs its "map" line, which otherwise comes from the base.
	if (recipe.Base.empty())
		baseText = "map 5.1\n";
	std::string mapText, bytes;
	if (!PrefabGenMapText(recipe, baseText, recipePath, mapText, error))
	{
		std::fprintf(stderr, "prefabgen: %s\n", error.c_str());
		return 1;
	}
	if (!TilePackText(mapText, recipePath + " (written map text)", "", bytes, error))
	{
		std::fprintf(stderr, "prefabgen: %s\n", error.c_str());
		return 1;
	}
	if (!WriteWhole(positional[1], bytes) || (!textOut.empty() && !WriteWhole(textOut, mapText)))
	{
		std::fprintf(stderr, "prefabgen: cannot write %s\n", positional[1].c_str());
		return 1;
	}
	// The definitions come last, so when one can't be written, the map is already in place
	// although the exit code is 1. The templates folder is used only here and has no effect
	// without --defs.
	if (!defs.empty() && !PrefabGenWriteInstances(recipe, defs, error, templates))
	{
		std::fprintf(stderr, "prefabgen: %s\n", error.c_str());
		return 1;
	}
	return 0;
}
