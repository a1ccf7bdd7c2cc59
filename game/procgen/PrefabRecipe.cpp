/*
 * Turns recipe text into a PrefabRecipe and stops at the first fault with a message that names the
 * source and line. RecipeText keeps the raw lines behind one cursor and hands them out split into
 * tokens, or untouched for grids. RecipeReader checks the version line, then chooses by each
 * line's first word; while a piece is open, its lines go to PieceLine instead. References are
 * checked as they are read, so legend entries and instances must come before the lines that use
 * them. A last check after the final line covers the parts a recipe cannot do without.
 */
#include "procgen/PrefabRecipe.h"

#include <cstddef>

namespace
{

// A line returned by Next holds at least one token, so the reader may take Tokens[0] without a
// check.
struct RecipeLine
{
	int Number = 0;
	std::vector<std::string> Tokens;
};

// Splits the text into lines (a trailing carriage return dropped) and each line into words and "quoted"
// texts (escapes \" and \\). Blank lines and lines starting with # carry no tokens. Raw lines stay
// available for grids.
class RecipeText
{
public:
	RecipeText(const std::string& text, const std::string& source) : Source(source)
	{
		size_t start = 0;
		// The bound includes text.size(), so empty text still yields one empty line, and "a\n"
		// yields "a" and then an empty line.
		while (start <= text.size())
		{
			size_t end = text.find('\n', start);
			if (end == std::string::npos)
				end = text.size();
			std::string line = text.substr(start, end - start);
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			Raw.push_back(line);
			if (end == text.size())
				break;
			start = end + 1;
		}
	}

	// The next line with tokens; false at the end or on an error.
	bool Next(RecipeLine& out)
	{
		while (Index < Raw.size() && Error.empty())
		{
			const std::string& raw = Raw[Index++];
			const size_t first = raw.find_first_not_of(" \t");
			// Only a # that comes first on the line, after blanks, starts a remark; later on the
			// line it is an ordinary character, so it can be a legend character.
			if (first == std::string::npos || raw[first] == '#')
				continue;
			out = RecipeLine();
			// Index has already moved past the line, which makes it the line's number counted from
			// 1.
			out.Number = static_cast<int>(Index);
			return Split(raw, out);
		}
		return false;
	}

	// The next raw line; false at the end.
	bool NextRaw(std::string& out, int& number)
	{
		if (Index >= Raw.size())
			return false;
		out = Raw[Index++];
		number = static_cast<int>(Index);
		return true;
	}

	bool Fail(int line, const std::string& message)
	{
		// The first message wins, so a caller may add a general message after a helper has failed
		// without hiding the exact reason. The result is false in either case, which lets callers
		// return it directly.
		if (Error.empty())
			Error = Source + ":" + std::to_string(line) + ": " + message;
		return false;
	}

	std::string Source;
	std::string Error;

private:
	bool Split(const std::string& raw, RecipeLine& out)
	{
		size_t i = 0;
		while (i < raw.size())
		{
			if (raw[i] == ' ' || raw[i] == '\t')
			{
				++i;
				continue;
			}
			std::string token;
			// A quote opens quoted text only at the start of a token: a"b is one word, while "a"b
			// gives the two tokens a and b. Quoted text may be empty, which is why the reader
			// tests templates and piece names for emptiness.
			if (raw[i] == '"')
			{
				++i;
				bool closed = false;
				while (i < raw.size())
				{
					const char c = raw[i++];
					if (c == '"')
					{
						closed = true;
						break;
					}
					// A backslash before any character other than a quote or a backslash stays in
					// the text.
					if (c == '\\' && i < raw.size() && (raw[i] == '"' || raw[i] == '\\'))
						token.push_back(raw[i++]);
					else
						token.push_back(c);
				}
				if (!closed)
					return Fail(out.Number, "unclosed quoted text");
			}
			else
			{
				while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t')
					token.push_back(raw[i++]);
			}
			out.Tokens.push_back(token);
		}
		return true;
	}

	std::vector<std::string> Raw;
	// Next and NextRaw share this cursor, so grid rows are taken from right after the grid line
	// and token reading resumes right after the last row.
	size_t Index = 0;
};

// A decimal or 0x hexadecimal number of at most ten digits (so it never overflows 64 bits) within
// [low, high].
bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value)
{
	size_t i = 0;
	int base = 10;
	// A bare "0x" is too short for this branch and fails below as a decimal because of its x.
	// There is no sign handling, so "-1" is refused too.
	if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
	{
		base = 16;
		i = 2;
	}
	if (i >= text.size() || text.size() - i > 10)
		return false;
	value = 0;
	for (; i < text.size(); ++i)
	{
		const char c = text[i];
		int digit = -1;
		if (c >= '0' && c <= '9')
			digit = c - '0';
		else if (base == 16 && c >= 'a' && c <= 'f')
			digit = c - 'a' + 10;
		else if (base == 16 && c >= 'A' && c <= 'F')
			digit = c - 'A' + 10;
		if (digit < 0)
			return false;
		// "0x1F" goes 0, 1, then 1 * 16 + 15 = 31. A refused text may leave a partial value
		// behind, so callers parse into a local and copy it only on success.
		value = value * base + digit;
	}
	return value >= low && value <= high;
}

const char* const Roles[] = {"BossRoom", "MinibossRoom", "Intro", "Middle", "Outro"};

// Fills the recipe while it reads, so lookups such as InLegend and Declared see exactly what
// earlier lines have declared.
class RecipeReader
{
public:
	RecipeReader(const std::string& text, const std::string& source, PrefabRecipe& recipe)
	    : In(text, source), Out(recipe)
	{
	}

	bool Read(std::string& error)
	{
		const bool ok = ReadLines();
		error = In.Error;
		return ok && In.Error.empty();
	}

private:
	// Writes value only on success, so a field keeps its default when its text is refused. The
	// cast is lossless as long as high fits in 32 signed bits, as the bounds passed in this class
	// do.
	bool Int(const RecipeLine& line, size_t index, int64_t low, int64_t high, int32_t& value, const char* what)
	{
		int64_t parsed = 0;
		if (index >= line.Tokens.size())
			return In.Fail(line.Number, std::string("missing ") + what);
		if (!ParseNumber(line.Tokens[index], low, high, parsed))
			return In.Fail(line.Number, std::string("bad ") + what + " \"" + line.Tokens[index] + "\" (expected " +
			                                std::to_string(low) + " to " + std::to_string(high) + ")");
		value = static_cast<int32_t>(parsed);
		return true;
	}

	// Ids use the full unsigned 32-bit range, up to 0xFFFFFFFF, which the signed result of Int
	// could not hold.
	bool ID(const RecipeLine& line, size_t index, uint32_t& id)
	{
		int64_t parsed = 0;
		if (index >= line.Tokens.size() || !ParseNumber(line.Tokens[index], 0, 0xFFFFFFFFll, parsed))
			return In.Fail(line.Number, "bad instance id");
		id = static_cast<uint32_t>(parsed);
		return true;
	}

	// count includes the leading word, so a "put" line passes 6 and the message speaks of 5
	// fields.
	bool Count(const RecipeLine& line, size_t count)
	{
		if (line.Tokens.size() != count)
			return In.Fail(line.Number, "\"" + line.Tokens[0] + "\" takes " + std::to_string(count - 1) + " fields");
		return true;
	}

	bool InLegend(char c) const
	{
		// The dot is accepted without an entry, and the legend line refuses to declare it.
		if (c == '.')
			return true;
		for (const RecipeLegend& entry : Out.Legend)
			if (entry.Character == c)
				return true;
		return false;
	}

	bool Character(const RecipeLine& line, size_t index, char& c)
	{
		// The size is in bytes, so a character that UTF-8 stores in several bytes is refused.
		if (index >= line.Tokens.size() || line.Tokens[index].size() != 1)
			return In.Fail(line.Number, "expected one character");
		c = line.Tokens[index][0];
		if (!InLegend(c))
			return In.Fail(line.Number, std::string("character '") + c + "' is not in the legend");
		return true;
	}

	bool Declared(const RecipeLine& line, uint32_t id)
	{
		for (const RecipeInstance& instance : Out.Instances)
			if (instance.ID == id)
				return true;
		return In.Fail(line.Number, "instance " + std::to_string(id) + " is not declared");
	}

	bool Range(const RecipeLine& line, int64_t high, int32_t range[2], const char* what)
	{
		if (!Count(line, 3) || !Int(line, 1, 0, high, range[0], what) || !Int(line, 2, 0, high, range[1], what))
			return false;
		// Both ends are inclusive and may be equal: "shaft 7 7" is a single column.
		if (range[0] > range[1])
			return In.Fail(line.Number, std::string(what) + ": the first is after the last");
		return true;
	}

	bool Grid(const RecipeLine& line, RecipePiece& piece)
	{
		int32_t layer = 0;
		if (!Count(line, 2) || !Int(line, 1, 0, 2, layer, "layer"))
			return false;
		std::vector<std::string>& grid = piece.Grids[layer];
		// An empty grid means the layer has not been given; a grid that was read has at least 14
		// rows, since a piece is at least one cell high.
		if (!grid.empty())
			return In.Fail(line.Number, "layer " + std::to_string(layer) + " given twice");
		const size_t width = static_cast<size_t>(piece.Width) * 16;
		// A piece of 2 × 1 cells takes 14 rows of 32 characters. Rows are read raw, so blank
		// lines, lines starting with # and trailing spaces count as grid content and are not
		// skipped.
		for (int32_t y = 0; y < piece.Height * 14; ++y)
		{
			std::string raw;
			// When the text ends too early, NextRaw leaves this untouched and the message points
			// at the grid line; otherwise it names the faulty row.
			int number = line.Number;
			if (!In.NextRaw(raw, number) || raw.size() != width)
				return In.Fail(number,
				               "grid row " + std::to_string(y) + ": expected " + std::to_string(width) + " characters");
			for (char c : raw)
				if (!InLegend(c))
					return In.Fail(number, std::string("character '") + c + "' is not in the legend");
			grid.push_back(raw);
		}
		return true;
	}

	// Closes the open piece: every cell needs its code.
	bool EndPiece(int number)
	{
		RecipePiece& piece = Out.Pieces.back();
		// Codes start at -1, which no code line can write, so a negative entry marks a cell left
		// out. Cells lie row by row: in a piece 3 wide, index 4 is cell (1, 1).
		for (size_t i = 0; i < piece.Codes.size(); ++i)
			if (piece.Codes[i] < 0)
				return In.Fail(number, "piece \"" + piece.Name + "\": cell (" + std::to_string(i % piece.Width) + ", " +
				                           std::to_string(i / piece.Width) + ") has no code");
		OpenPiece = false;
		return true;
	}

	bool ReadLines()
	{
		RecipeLine line;
		if (!In.Next(line))
			return In.Fail(1, "empty recipe (expected \"recipe 1.0\")");
		if (line.Tokens.size() != 2 || line.Tokens[0] != "recipe" || line.Tokens[1] != "1.0")
			return In.Fail(line.Number, "expected \"recipe 1.0\"");
		while (In.Next(line))
		{
			const std::string& word = line.Tokens[0];
			// An open piece claims every line until its "end", so a top-level word such as "piece"
			// or "variant" is an error there.
			if (OpenPiece)
			{
				if (!PieceLine(line))
					return false;
				continue;
			}
			if (word == "map" || word == "prefix" || word == "base")
			{
				if (!Count(line, 2))
					return false;
				// A repeated line replaces the earlier value.
				std::string& field = word == "map" ? Out.MapName : (word == "prefix" ? Out.Prefix : Out.Base);
				field = line.Tokens[1];
			}
			else if (word == "legend")
			{
				RecipeLegend entry;
				// Five tokens are the required ones; palette and sub-palette may follow and
				// otherwise stay 0.
				if (line.Tokens.size() < 5 || line.Tokens.size() > 7 || line.Tokens[1].size() != 1)
					return In.Fail(line.Number, "expected \"legend <character> <u> <v> <source> [palette] [sub]\"");
				entry.Character = line.Tokens[1][0];
				if (entry.Character == '.' || InLegend(entry.Character))
					return In.Fail(line.Number, std::string("character '") + entry.Character + "' is taken");
				if (!Int(line, 2, 0, 255, entry.U, "u") || !Int(line, 3, 0, 255, entry.V, "v") ||
				    !Int(line, 4, 0, 255, entry.Source, "source") ||
				    (line.Tokens.size() > 5 && !Int(line, 5, 0, 255, entry.Palette, "palette")) ||
				    (line.Tokens.size() > 6 && !Int(line, 6, 0, 255, entry.Sub, "sub-palette")))
					return false;
				Out.Legend.push_back(entry);
			}
			else if (word == "wall" || word == "back" || word == "ladder")
			{
				char& role = word == "wall" ? Out.Wall : (word == "back" ? Out.Back : Out.Ladder);
				if (!Count(line, 2) || !Character(line, 1, role))
					return false;
			}
			else if (word == "ceiling" || word == "opening" || word == "floor")
			{
				int32_t* range =
				    word == "ceiling" ? Out.CeilingRows : (word == "opening" ? Out.OpeningRows : Out.FloorRows);
				if (!Range(line, 13, range, "row"))
					return false;
			}
			else if (word == "shaft")
			{
				if (!Range(line, 15, Out.ShaftColumns, "column"))
					return false;
			}
			else if (word == "sides")
			{
				if (!Count(line, 2) || !Int(line, 1, 0, 7, Out.SideColumns, "side width"))
					return false;
			}
			else if (word == "instance")
			{
				RecipeInstance instance;
				instance.Line = line.Number;
				// Positions are pixels inside one cell of 16 × 14 tiles of 8 pixels, so x ends at
				// 127 and y at 111. If a helper fails, its own message is the one kept.
				if (line.Tokens.size() < 5 || !ID(line, 1, instance.ID) ||
				    !Int(line, 3, 0, 16 * 8 - 1, instance.X, "x") || !Int(line, 4, 0, 14 * 8 - 1, instance.Y, "y"))
					return In.Fail(line.Number, "expected \"instance <id> <template> <x> <y> [tag ...]\"");
				instance.Template = line.Tokens[2];
				if (instance.Template.empty())
					return In.Fail(line.Number, "empty template");
				for (const RecipeInstance& other : Out.Instances)
					if (other.ID == instance.ID)
						return In.Fail(line.Number, "instance " + std::to_string(instance.ID) + " declared twice");
				// The size check above guarantees five tokens, so the start is valid; exactly five
				// give an empty tag list.
				instance.Tags.assign(line.Tokens.begin() + 5, line.Tokens.end());
				Out.Instances.push_back(instance);
			}
			else if (word == "spawn" || word == "door")
			{
				uint32_t id = 0;
				if (!Count(line, 2) || !ID(line, 1, id) || !Declared(line, id))
					return false;
				// Spawn lines add up, in order and with repeats kept, while a later door line
				// replaces the earlier one.
				if (word == "spawn")
					Out.Spawns.push_back(id);
				else
				{
					Out.Door = id;
					Out.HasDoor = true;
				}
			}
			else if (word == "variant")
			{
				if (!Count(line, 2))
					return false;
				RecipeVariant variant;
				variant.Name = line.Tokens[1];
				Out.Variants.push_back(variant);
			}
			else if (word == "put" || word == "sink")
			{
				// Overlays go to the latest variant. Nothing closes a variant, so other top-level
				// lines may stand between it and its overlays.
				if (Out.Variants.empty())
					return In.Fail(line.Number, "\"" + word + "\" outside a variant");
				RecipePut put;
				put.Sink = word == "sink";
				// Column and row must be read before the sizes they limit: at column 12 the width
				// may be at most 4, which keeps the rectangle inside the 16 × 14 cell.
				if (!Count(line, 6) || !Character(line, 1, put.Character) ||
				    !Int(line, 2, 0, 15, put.Column, "column") || !Int(line, 3, 0, 13, put.Row, "row") ||
				    !Int(line, 4, 1, 16 - put.Column, put.Width, "width") ||
				    !Int(line, 5, 1, 14 - put.Row, put.Height, "height"))
					return false;
				Out.Variants.back().Puts.push_back(put);
			}
			else if (word == "piece")
			{
				RecipePiece piece;
				piece.Line = line.Number;
				if (!Count(line, 5) || !Int(line, 3, 1, 16, piece.Width, "width") ||
				    !Int(line, 4, 1, 16, piece.Height, "height"))
					return false;
				piece.Role = line.Tokens[1];
				piece.Name = line.Tokens[2];
				bool known = false;
				for (const char* role : Roles)
					known = known || piece.Role == role;
				if (!known)
					return In.Fail(line.Number, "unknown role \"" + piece.Role +
					                                "\" (BossRoom, MinibossRoom, Intro, Middle or Outro)");
				if (piece.Name.empty())
					return In.Fail(line.Number, "a piece needs a name");
				// Sized here because code lines index it directly; -1 marks each cell as still
				// without a code for EndPiece.
				piece.Codes.assign(static_cast<size_t>(piece.Width * piece.Height), -1);
				Out.Pieces.push_back(piece);
				OpenPiece = true;
			}
			else
				return In.Fail(line.Number, "unknown line \"" + word + "\"");
		}
		// Next returns false both at the end of the text and on a fault such as an unclosed quote,
		// so the two are told apart here.
		if (!In.Error.empty())
			return false;
		if (OpenPiece)
			return In.Fail(Out.Pieces.back().Line, "piece \"" + Out.Pieces.back().Name + "\" has no \"end\"");
		// A character of 0 means the line was never given. Prefix, base, pieces and door are
		// optional. The message carries the number of the last line that had tokens.
		if (Out.MapName.empty() || Out.Wall == 0 || Out.Back == 0 || Out.Ladder == 0 || Out.Variants.empty())
			return In.Fail(line.Number, "a recipe needs \"map\", \"wall\", \"back\", \"ladder\" and a variant");
		return true;
	}

	bool PieceLine(const RecipeLine& line)
	{
		RecipePiece& piece = Out.Pieces.back();
		const std::string& word = line.Tokens[0];
		if (word == "end")
			return Count(line, 1) && EndPiece(line.Number);
		if (word == "code")
		{
			int32_t x = 0, y = 0, code = 0;
			if (!Count(line, 4) || !Int(line, 1, 0, piece.Width - 1, x, "cell x") ||
			    !Int(line, 2, 0, piece.Height - 1, y, "cell y") || !Int(line, 3, 0, 127, code, "code"))
				return false;
			// The bounds checked above keep the index inside Codes. A second code for the same
			// cell replaces the first.
			piece.Codes[static_cast<size_t>(y * piece.Width + x)] = code;
			return true;
		}
		if (word == "place")
		{
			RecipePlacement placement;
			if (!Count(line, 4) || !Int(line, 1, 0, piece.Width - 1, placement.CellX, "cell x") ||
			    !Int(line, 2, 0, piece.Height - 1, placement.CellY, "cell y") || !ID(line, 3, placement.ID) ||
			    !Declared(line, placement.ID))
				return false;
			piece.Placements.push_back(placement);
			return true;
		}
		if (word == "grid")
			return Grid(line, piece);
		return In.Fail(line.Number, "\"" + word + "\" inside a piece (code, place, grid or end)");
	}

	RecipeText In;
	PrefabRecipe& Out;
	bool OpenPiece = false;
};

} // namespace

bool ReadPrefabRecipe(const std::string& text, const std::string& source, PrefabRecipe& recipe, std::string& error)
{
	// Clears what the caller's recipe held, since lists are appended to and absent lines leave
	// fields alone. After a failure it holds what was read before the fault.
	recipe = PrefabRecipe();
	RecipeReader reader(text, source, recipe);
	return reader.Read(error);
}
