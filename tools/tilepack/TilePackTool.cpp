/*
 * Turns a line-based text into the little-endian bytes of a collision, animations, customs or map
 * file, and prints such bytes back as that text. Packing runs from TextReader, which splits lines
 * into tokens, through Packer, which collects the whole text in plain structs, to ByteWriter,
 * which gets the fields once the text has been read without error. Dumping reads the fields in
 * file order through Dumper. The version decides which map fields exist, so Packer::Map and
 * DumpMap must keep the same field order and version tests. Reader and dumper each keep their
 * first error, which ends up in the message.
 */
#include "TilePackTool.h"

#include <cerrno>
#include <cstdarg>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "data/NBinaryReader.h"

namespace
{

// ---- bytes out -------------------------------------------------------------------------------------

// Appends little-endian fields to a byte string.
struct ByteWriter
{
	// Binary content that may hold zero bytes, so its length is size() and no terminator marks its
	// end.
	std::string Bytes;

	void U8(uint8_t v) { Bytes.push_back(static_cast<char>(v)); }
	// The value goes through uint32_t so that the shifts are well defined for negative numbers,
	// and the low byte comes first whatever the host's byte order: 258 gives 02 01 00 00, -1 gives
	// FF four times.
	void I32(int32_t v)
	{
		const uint32_t u = static_cast<uint32_t>(v);
		for (int i = 0; i < 4; ++i)
			U8(static_cast<uint8_t>(u >> (8 * i)));
	}
	// Takes the bit pattern instead of a float, so a NaN payload arrives in the file unchanged.
	void F32Bits(uint32_t bits) { I32(static_cast<int32_t>(bits)); }
	// A 32-bit byte count, then the bytes without a terminator: "ab" becomes 02 00 00 00 61 62.
	// Dumper::String reads the same form.
	void String(const std::string& s)
	{
		I32(static_cast<int32_t>(s.size()));
		Bytes += s;
	}
	// Writes no length, so it fits only fields whose size the reader of the file knows: the caller
	// must pass exactly that many bytes.
	void Raw(const std::string& s) { Bytes += s; }
};

// ---- text in ---------------------------------------------------------------------------------------

struct Token
{
	std::string Text;
	// Set for quoted texts and here-documents. ParseInteger refuses such a token, so "12" in
	// quotes is a text and not a number.
	bool bQuoted = false;
};

// A line filled by TextReader::Next has at least one token, because blank lines are skipped there;
// the packer reads Tokens[0] without a check on the strength of this. Number counts from 1 and,
// with a here-document, is the line where it starts.
struct Line
{
	int Number = 0;
	std::vector<Token> Tokens;
};

// width x height x layers, or -1 when any is above limit (so the product never overflows); 0 when any
// is 0 or less.
int64_t CellCount(int32_t width, int32_t height, int32_t layers, int64_t limit)
{
	// This test comes first, so 0 x 2000000000 x 3 counts as no cells and not as too many.
	if (width <= 0 || height <= 0 || layers <= 0)
		return 0;
	// Each side is compared before anything is multiplied, and the third factor is applied only to
	// a product already within the limit. With limit 100, 20 x 10 x 1 stops at 200.
	if (width > limit || height > limit || layers > limit || int64_t(width) * height > limit ||
	    int64_t(width) * height * layers > limit)
		return -1;
	return int64_t(width) * height * layers;
}

bool IsHex(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that IsHex accepts; others give a meaningless number. 'f' is 102 - 97 + 10 =
// 15.
int HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return c - 'A' + 10;
}

// Reads the text as lines of tokens: words split at blanks, "quoted" strings with the escapes \\ \"
// \n \r \t \xNN, and here-documents (a last token <<WORD takes the following lines up to a line that
// is WORD, joined with \n). Blank lines and lines starting with # are skipped. Grid lines are kept
// raw in RawLines, by line number.
class TextReader
{
public:
	TextReader(const std::string& text, const std::string& source) : Source(source)
	{
		size_t start = 0;
		// With <= an empty text still gives one empty line, and "a\n" gives "a" and a last empty
		// one. Next skips such a line, but NextRaw would hand it out as a row.
		while (start <= text.size())
		{
			size_t end = text.find('\n', start);
			if (end == std::string::npos)
				end = text.size();
			std::string line = text.substr(start, end - start);
			// Without this, a text with \r\n line ends would have grid rows one character too long
			// and here-documents whose closing word never matches.
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			Raw.push_back(line);
			if (end == text.size())
				break;
			start = end + 1;
		}
	}

	// The next line with tokens; false at the end or on an error (Error set).
	bool Next(Line& out)
	{
		// A loop over Next stops in the same way at the end of the text and on an error, so the
		// packer's methods look at Error after their loop, before they write.
		while (Index < Raw.size())
		{
			const int number = static_cast<int>(Index) + 1;
			// Index moves on before the line is split, because Tokenize takes the body of a
			// here-document from Index onwards.
			const std::string& raw = Raw[Index++];
			size_t first = raw.find_first_not_of(" \t");
			// A # starts a comment only as the first character after the blanks; further right it
			// is ordinary token text.
			if (first == std::string::npos || raw[first] == '#')
				continue;
			// Callers pass the same Line again and again; without the reset its tokens would pile
			// up.
			out = Line();
			out.Number = number;
			if (!Tokenize(raw, out))
				return false;
			return true;
		}
		return false;
	}

	// The next raw line (for grids); false at the end.
	bool NextRaw(std::string& out, int& number)
	{
		// Nothing is skipped or split here: a blank row or one that starts with # is still a grid
		// row, since a legend may give either character a meaning.
		if (Index >= Raw.size())
			return false;
		number = static_cast<int>(Index) + 1;
		out = Raw[Index++];
		return true;
	}

	// Returns false so that callers can return its result directly. The first message wins: when a
	// legend line has a bad number, Byte reports the exact value and the general "expected ..." of
	// the caller comes later and is dropped.
	bool Fail(int line, const std::string& message)
	{
		if (Error.empty())
			Error = Source + ":" + std::to_string(line) + ": " + message;
		return false;
	}

	std::string Source;
	std::string Error;

private:
	// Walks the line once from left to right. A closing quote ends its token even without a blank
	// behind it, so "a"b gives two tokens, while a quote inside a bare word is part of that word.
	bool Tokenize(const std::string& raw, Line& out)
	{
		size_t i = 0;
		while (i < raw.size())
		{
			if (raw[i] == ' ' || raw[i] == '\t')
			{
				++i;
				continue;
			}
			Token token;
			if (raw[i] == '"')
			{
				token.bQuoted = true;
				++i;
				// Tells a closing quote from a line that ran out. A quoted text cannot continue on
				// the next line; a line break in it is written \n.
				bool bClosed = false;
				while (i < raw.size())
				{
					char c = raw[i++];
					if (c == '"')
					{
						bClosed = true;
						break;
					}
					if (c != '\\')
					{
						token.Text.push_back(c);
						continue;
					}
					// A backslash as the line's last character has nothing to escape; leaving the
					// loop here reports the text as not closed.
					if (i >= raw.size())
						break;
					c = raw[i++];
					switch (c)
					{
					case 'n':
						token.Text.push_back('\n');
						break;
					case 'r':
						token.Text.push_back('\r');
						break;
					case 't':
						token.Text.push_back('\t');
						break;
					case 'x':
						// Exactly two digits are taken, so \x414 is the byte 0x41 followed by the
						// character 4. The length test comes first to keep both lookups inside the
						// line.
						if (i + 1 >= raw.size() || !IsHex(raw[i]) || !IsHex(raw[i + 1]))
							return Fail(out.Number, "\\x needs two hexadecimal digits");
						token.Text.push_back(static_cast<char>(HexValue(raw[i]) * 16 + HexValue(raw[i + 1])));
						i += 2;
						break;
					case '\\':
					case '"':
						token.Text.push_back(c);
						break;
					default:
						return Fail(out.Number, std::string("unknown escape \\") + c);
					}
				}
				if (!bClosed)
					return Fail(out.Number, "a quoted text is not closed");
			}
			else
			{
				// A backslash has no special meaning in a bare word; escapes work only between
				// quotes.
				while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t')
					token.Text.push_back(raw[i++]);
				// A bare << without a word stays an ordinary token, and a quoted "<<X" never gets
				// to this test.
				if (token.Text.size() > 2 && token.Text.compare(0, 2, "<<") == 0)
				{
					// A here-document must be the line's last token.
					if (raw.find_first_not_of(" \t", i) != std::string::npos)
						return Fail(out.Number, "a here-document's <<WORD must end its line");
					const std::string word = token.Text.substr(2);
					token.Text.clear();
					token.bQuoted = true;
					// The line break goes between body lines, never after the last. A flag is
					// needed because an empty token is no sign of the first line: a blank line
					// followed by "b" must give "\nb".
					bool bFirst = true;
					for (;;)
					{
						if (Index >= Raw.size())
							return Fail(out.Number, "here-document without its closing line \"" + word + "\"");
						const std::string& body = Raw[Index++];
						// The whole line must equal the word, so an indented or blank-padded copy
						// of it is still text, as are lines starting with #.
						if (body == word)
							break;
						if (!bFirst)
							token.Text.push_back('\n');
						token.Text += body;
						bFirst = false;
					}
				}
			}
			out.Tokens.push_back(token);
		}
		return true;
	}

	std::vector<std::string> Raw;
	// The next line not yet taken. Next, NextRaw and the here-documents all advance it, which is
	// why Next never sees grid rows or document bodies as lines of their own.
	size_t Index = 0;
};

// Number parsing: decimal or 0x hexadecimal, with an optional sign, checked against a range.
bool ParseInteger(const Token& token, int64_t low, int64_t high, int64_t& out)
{
	if (token.bQuoted || token.Text.empty())
		return false;
	// strtoll sets errno on overflow but does not clear it on success, so an old value would make
	// a good number fail.
	errno = 0;
	char* end = nullptr;
	// Base 0 lets the prefix choose: 0x1F is 31, and a leading 0 alone means octal, so 010 is 8.
	const long long value = strtoll(token.Text.c_str(), &end, 0);
	// The test of *end refuses trailing characters such as in 12a. On failure out keeps its old
	// value.
	if (errno != 0 || end == nullptr || *end != 0 || value < low || value > high)
		return false;
	out = value;
	return true;
}

// ---- the parsed files ----------------------------------------------------------------------------------

struct Version
{
	int Major = 0;
	int Minor = 0;
	// The minor number counts only when the majors are equal: 4.0 is at least 3.4, but 3.3 is not.
	bool AtLeast(int m, int n) const { return Major > m || (Major == m && Minor >= n); }
};

struct CellBytes
{
	// These values are the '.' of a map legend and the cells that no grid or cells line sets.
	// DumpMap uses the same Palette and Sub for versions that do not store them, so change both
	// places together.
	uint8_t U = 255, V = 255, Source = 3, Palette = 0, Sub = 255;
};

// Flags says which optional parts the file holds: 1 for Pair, 2 for Name, 4 for Name2, 8 for
// Pair2, so 3 means Pair and Name. The parser does not derive it from the words of the line; a
// part without its bit is not written.
struct EdgeText
{
	uint8_t Value = 0, Flags = 0;
	int32_t Pair[2] = {0, 0};
	std::string Name, Name2;
	int32_t Pair2[2] = {0, 0};
};

struct InstanceText
{
	int32_t ID = 0;
	std::string A, B, C;
	// Reserved and Extra are written without a length, so both must stay exactly 8 bytes long. The
	// Hex call that replaces them enforces this.
	std::string Reserved = std::string(8, '\0');
	std::string Extra = std::string(8, '\0');
};

struct PrefabText
{
	int32_t X = 0, Y = 0;
	std::vector<InstanceText> Instances;
	std::vector<CellBytes> Cells; // [layer][x][y] flattened
	// Given four entries when the prefab line is read. The file stores no edge count, so all four
	// are written, and an edge the text leaves out becomes two zero bytes.
	std::vector<EdgeText> Edges;
	// Flags are written from version 5.0 on and Tail from 5.1 on. A text for a lower version may
	// still contain them; they are then left out of the file.
	uint8_t Flags[9] = {};
	uint8_t Tail = 0;
};

struct RegionText
{
	int32_t X = 0, Y = 0, W = 0, H = 0;
	uint8_t Byte = 0;
	// Opaque black in the 0xAARRGGBB form of the region line.
	uint32_t Color = 0xFF000000u;
	std::string Meta;
};

// ---- the writer ----------------------------------------------------------------------------------------

class Packer
{
public:
	// Good for one Run: Out is only appended to, and the reader moves only forward. The reader is
	// held by reference and must outlive the packer.
	Packer(TextReader& in) : In(in) {}

	bool Run(const std::string& versionOverride, std::string& bytes)
	{
		Line header;
		if (!In.Next(header))
			return In.Error.empty() ? In.Fail(1, "empty text: expected \"<kind> M.N\"") : false;
		if (header.Tokens.size() != 2)
			return In.Fail(header.Number, "expected \"<kind> M.N\" (collision, animations, customs or map)");
		Kind = header.Tokens[0].Text;
		if (!ParseVersion(header.Tokens[1].Text, header.Number))
			return false;
		// Parsed after the header's own version and replacing it, so the first line needs a
		// well-formed version even when the caller overrides it.
		if (!versionOverride.empty() && !ParseVersion(versionOverride, header.Number))
			return false;
		// The two version bytes open the file for each kind, but only Map tests Ver afterwards;
		// the other three layouts do not depend on it.
		Out.U8(static_cast<uint8_t>(Ver.Major));
		Out.U8(static_cast<uint8_t>(Ver.Minor));
		bool bOk = false;
		if (Kind == "collision")
			bOk = Collision();
		else if (Kind == "animations")
			bOk = Animations();
		else if (Kind == "customs")
			bOk = Customs();
		else if (Kind == "map")
			bOk = Map();
		else
			return In.Fail(header.Number,
			               "unknown kind \"" + Kind + "\": expected collision, animations, customs or map");
		// The caller's bytes are assigned only on success, so a failed run leaves them as they
		// were.
		if (bOk)
			bytes = Out.Bytes;
		return bOk;
	}

private:
	bool ParseVersion(const std::string& text, int line)
	{
		unsigned major = 0, minor = 0;
		char extra = 0;
		// The extra %c detects trailing characters: "5.1" gives two conversions, "5.1x" three and
		// "5" one. The limit of 255 holds because each number is stored in a single byte.
		if (sscanf(text.c_str(), "%u.%u%c", &major, &minor, &extra) != 2 || major > 255 || minor > 255)
			return In.Fail(line, "version \"" + text + "\": expected M.N, each 0..255");
		Ver.Major = static_cast<int>(major);
		Ver.Minor = static_cast<int>(minor);
		return true;
	}

	// The base of I32 and Byte. It checks that the token exists, so callers may pass an index past
	// the end of the line and get a "missing" message; out changes only on success.
	bool Int(const Line& line, size_t index, int64_t low, int64_t high, int64_t& out, const char* what)
	{
		if (index >= line.Tokens.size())
			return In.Fail(line.Number, std::string("missing ") + what);
		if (!ParseInteger(line.Tokens[index], low, high, out))
			return In.Fail(line.Number, std::string("bad ") + what + " \"" + line.Tokens[index].Text + "\"");
		return true;
	}
	// A 32-bit field: any value from INT32_MIN to UINT32_MAX, stored as its 32 bits.
	bool I32(const Line& line, size_t index, int32_t& out, const char* what)
	{
		int64_t value = 0;
		if (!Int(line, index, INT32_MIN, UINT32_MAX, value, what))
			return false;
		// Both -1 and 4294967295 end up as FF FF FF FF. This lets a colour such as 0xFF000000,
		// which is above INT32_MAX, be written without a sign.
		out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
		return true;
	}
	// A byte: -128..255, negative values as their two's complement (-1 is 255).
	bool Byte(const Line& line, size_t index, uint8_t& out, const char* what)
	{
		int64_t value = 0;
		if (!Int(line, index, -128, 255, value, what))
			return false;
		out = static_cast<uint8_t>(value);
		return true;
	}
	// Takes the token quoted or bare. An empty "" counts as a value; only an absent token fails.
	bool Text(const Line& line, size_t index, std::string& out, const char* what)
	{
		if (index >= line.Tokens.size())
			return In.Fail(line.Number, std::string("missing ") + what);
		out = line.Tokens[index].Text;
		return true;
	}
	// The size is in bytes, so the text needs twice as many digits: with size 2, "0aFF" gives the
	// bytes 0A FF.
	bool Hex(const Line& line, size_t index, size_t size, std::string& out, const char* what)
	{
		if (index >= line.Tokens.size())
			return In.Fail(line.Number, std::string("missing ") + what);
		const std::string& text = line.Tokens[index].Text;
		if (text.size() != size * 2)
			return In.Fail(line.Number,
			               std::string(what) + ": expected " + std::to_string(size * 2) + " hexadecimal digits");
		out.assign(size, '\0');
		for (size_t i = 0; i < size; ++i)
		{
			if (!IsHex(text[2 * i]) || !IsHex(text[2 * i + 1]))
				return In.Fail(line.Number, std::string(what) + ": not hexadecimal");
			out[i] = static_cast<char>(HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]));
		}
		return true;
	}
	bool Float(const Line& line, size_t index, uint32_t& bits, const char* what)
	{
		if (index >= line.Tokens.size())
			return In.Fail(line.Number, std::string("missing ") + what);
		const std::string& text = line.Tokens[index].Text;
		// Must come before strtof, which would read the same text as a hexadecimal number:
		// 0x3f800000 has to be the bits of 1.0 and not the value 1065353216. Only the
		// ten-character form means bits; 0x10 goes on to strtof and is 16.
		if (text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
		{
			// Raw bits, for values a decimal cannot carry (NaN payloads).
			int64_t value = 0;
			if (!ParseInteger(line.Tokens[index], 0, UINT32_MAX, value))
				return In.Fail(line.Number, std::string("bad ") + what);
			bits = static_cast<uint32_t>(value);
			return true;
		}
		char* end = nullptr;
		errno = 0;
		const float value = strtof(text.c_str(), &end);
		// For an empty text strtof leaves end at the terminator, so the test of *end alone would
		// let it pass.
		if (text.empty() || *end != 0)
			return In.Fail(line.Number, std::string("bad ") + what + " \"" + text + "\"");
		memcpy(&bits, &value, 4);
		return true;
	}
	// The wanted number includes the line's first word, hence the - 1 in the message: "size" is
	// checked with 3 and takes 2 values.
	bool Count(const Line& line, size_t want)
	{
		if (line.Tokens.size() != want)
			return In.Fail(line.Number,
			               "\"" + line.Tokens[0].Text + "\" takes " + std::to_string(want - 1) + " values");
		return true;
	}

	// Gathers the types column by column, from a drawn grid or from plain numbers, then writes the
	// two sizes and exactly rows x columns bytes.
	bool Collision()
	{
		int32_t rows = 0, columns = 0;
		bool bSized = false;
		std::map<char, uint8_t> legend;
		legend['.'] = 0;
		std::vector<uint8_t> types;
		Line line;
		while (In.Next(line))
		{
			const std::string& word = line.Tokens[0].Text;
			if (word == "size")
			{
				if (!Count(line, 3) || !I32(line, 1, rows, "rows") || !I32(line, 2, columns, "columns"))
					return false;
				// The tool holds the grid in memory; palettes are a few hundred cells.
				if (rows > 0 && columns > 0 && int64_t(rows) * columns > 1 << 26)
					return In.Fail(line.Number, "rows x columns too large for the tool");
				bSized = true;
			}
			else if (word == "legend")
			{
				uint8_t type = 0;
				if (!Count(line, 3) || line.Tokens[1].Text.size() != 1 || !Byte(line, 2, type, "type"))
					return In.Fail(line.Number, "expected \"legend <character> <type>\"");
				// A later line for the same character replaces the earlier one. Grids are
				// translated while they are read, so the change reaches only the grids below it.
				legend[line.Tokens[1].Text[0]] = type;
			}
			else if (word == "grid")
			{
				if (!bSized || rows <= 0 || columns <= 0)
					return In.Fail(line.Number, "\"grid\" needs a positive \"size\" first");
				// A grid discards the types collected so far and fills the whole size, while types
				// lines append. With the size unchanged, a types line after a grid gives too many
				// and fails below.
				types.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
				for (int32_t r = 0; r < rows; ++r)
				{
					std::string raw;
					// NextRaw sets the number only when it returns a row, so if the text ends
					// early the message names the grid line.
					int number = line.Number;
					if (!In.NextRaw(raw, number) || raw.size() != static_cast<size_t>(columns))
						return In.Fail(number, "grid row " + std::to_string(r) + ": expected " +
						                           std::to_string(columns) + " characters");
					for (int32_t c = 0; c < columns; ++c)
					{
						const auto found = legend.find(raw[c]);
						if (found == legend.end())
							return In.Fail(number, std::string("character '") + raw[c] + "' is not in the legend");
						// The text is drawn row by row but stored by column. With 2 rows and 3
						// columns, row 1 and column 2 go to index 2 * 2 + 1 = 5, the last one.
						types[static_cast<size_t>(c) * rows + r] = found->second;
					}
				}
			}
			else if (word == "types")
			{
				for (size_t i = 1; i < line.Tokens.size(); ++i)
				{
					uint8_t type = 0;
					if (!Byte(line, i, type, "type"))
						return false;
					types.push_back(type);
				}
			}
			else
				return In.Fail(line.Number, "unknown line \"" + word + "\" in a collision file");
		}
		if (!In.Error.empty())
			return false;
		// A side of zero or less is accepted when there are no types: the two numbers are written
		// as given and no bytes follow.
		const int64_t size = rows > 0 && columns > 0 ? int64_t(rows) * columns : 0;
		if (static_cast<int64_t>(types.size()) > size)
			return In.Fail(line.Number, "more types than rows x columns");
		// Types the text leaves out become 0: a 2 x 3 size with four types gets two zeros at the
		// end.
		types.resize(static_cast<size_t>(size), 0);
		Out.I32(rows);
		Out.I32(columns);
		for (uint8_t t : types)
			Out.U8(t);
		return true;
	}

	// The text gives cycle and random on the tile line, ahead of the frames, but the file stores
	// them after the frames and puts counts first. The whole text is therefore collected before
	// anything but the version is written.
	bool Animations()
	{
		struct Tile
		{
			std::string Name;
			std::vector<std::pair<int32_t, int32_t>> Frames;
			uint32_t Cycle = 0;
			uint8_t Random = 0;
		};
		std::vector<Tile> tiles;
		Line line;
		while (In.Next(line))
		{
			const std::string& word = line.Tokens[0].Text;
			if (word == "tile")
			{
				Tile tile;
				// Count has to be first in this chain, since Tokens[2] and Tokens[4] are read
				// directly and exist only once six tokens are certain.
				if (!Count(line, 6) || !Text(line, 1, tile.Name, "name") || line.Tokens[2].Text != "cycle" ||
				    !Float(line, 3, tile.Cycle, "cycle time") || line.Tokens[4].Text != "random" ||
				    !Byte(line, 5, tile.Random, "random phase"))
					return In.Fail(line.Number, "expected \"tile <name> cycle <seconds> random <0|1>\"");
				tiles.push_back(tile);
			}
			else if (word == "frame")
			{
				std::pair<int32_t, int32_t> frame;
				if (tiles.empty())
					return In.Fail(line.Number, "\"frame\" before any \"tile\"");
				if (!Count(line, 3) || !I32(line, 1, frame.first, "u") || !I32(line, 2, frame.second, "v"))
					return false;
				// Frames belong to the tile line above them, and their order in the text is their
				// order in the file.
				tiles.back().Frames.push_back(frame);
			}
			else
				return In.Fail(line.Number, "unknown line \"" + word + "\" in an animations file");
		}
		if (!In.Error.empty())
			return false;
		Out.I32(static_cast<int32_t>(tiles.size()));
		for (const Tile& tile : tiles)
		{
			Out.String(tile.Name);
			Out.I32(static_cast<int32_t>(tile.Frames.size()));
			for (const auto& frame : tile.Frames)
			{
				Out.I32(frame.first);
				Out.I32(frame.second);
			}
			Out.F32Bits(tile.Cycle);
			Out.U8(tile.Random);
		}
		return true;
	}

	// Works like Animations: each state joins the last tile read, and the counts are written once
	// all lines are known. The field order of the writing loop must match DumpCustoms.
	bool Customs()
	{
		struct State
		{
			std::string Name, Meta;
			int32_t U = 0, V = 0;
		};
		struct Tile
		{
			std::string Name, Meta;
			std::vector<State> States;
		};
		std::vector<Tile> tiles;
		Line line;
		while (In.Next(line))
		{
			const std::string& word = line.Tokens[0].Text;
			if (word == "tile")
			{
				Tile tile;
				if (line.Tokens.size() == 2)
					tile.Name = line.Tokens[1].Text;
				else if (!Count(line, 4) || !Text(line, 1, tile.Name, "name") || line.Tokens[2].Text != "meta" ||
				         !Text(line, 3, tile.Meta, "metadata"))
					return In.Fail(line.Number, "expected \"tile <name> [meta <text>]\"");
				tiles.push_back(tile);
			}
			else if (word == "state")
			{
				State state;
				if (tiles.empty())
					return In.Fail(line.Number, "\"state\" before any \"tile\"");
				const bool bMeta = line.Tokens.size() == 6;
				// The token count is tested first, and bMeta guards the last part, so Tokens[4] is
				// read only when the line has six tokens.
				if ((line.Tokens.size() != 4 && !bMeta) || !Text(line, 1, state.Name, "name") ||
				    !I32(line, 2, state.U, "u") || !I32(line, 3, state.V, "v") ||
				    (bMeta && (line.Tokens[4].Text != "meta" || !Text(line, 5, state.Meta, "metadata"))))
					return In.Fail(line.Number, "expected \"state <name> <u> <v> [meta <text>]\"");
				tiles.back().States.push_back(state);
			}
			else
				return In.Fail(line.Number, "unknown line \"" + word + "\" in a customs file");
		}
		if (!In.Error.empty())
			return false;
		Out.I32(static_cast<int32_t>(tiles.size()));
		for (const Tile& tile : tiles)
		{
			Out.String(tile.Name);
			Out.String(tile.Meta);
			Out.I32(static_cast<int32_t>(tile.States.size()));
			for (const State& state : tile.States)
			{
				Out.String(state.Name);
				Out.String(state.Meta);
				Out.I32(state.U);
				Out.I32(state.V);
			}
		}
		return true;
	}

	// One map cell "u,v,source,palette,sub".
	bool CellEntry(const Line& line, const std::string& text, CellBytes& cell)
	{
		int values[5] = {};
		char extra = 0;
		// As in ParseVersion, the final %c catches whatever follows the last number: "1,2,3,4,5,6"
		// converts six items and is refused.
		if (sscanf(text.c_str(), "%d,%d,%d,%d,%d%c", &values[0], &values[1], &values[2], &values[3], &values[4],
		           &extra) != 5)
			return In.Fail(line.Number, "cell \"" + text + "\": expected u,v,source,palette,sub");
		for (int v : values)
		{
			// The same range as Byte, so -1 can stand for 255 here too.
			if (v < -128 || v > 255)
				return In.Fail(line.Number, "cell \"" + text + "\": each value must be -128..255");
		}
		cell =
		    CellBytes{static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]),
		              static_cast<uint8_t>(values[3]), static_cast<uint8_t>(values[4])};
		return true;
	}

	// Reads the whole text into lists and then writes them in file order. Words tested before the
	// check for a current prefab may stand anywhere, apart from prefabsize; those after it change
	// the last prefab. The legend carries over from one prefab to the next.
	bool Map()
	{
		int32_t width = 16, height = 14, layers = 3;
		std::string reserved(16, '\0');
		std::string legacy(3072, '\0');
		std::vector<PrefabText> prefabs;
		std::vector<RegionText> regions;
		std::vector<std::pair<int32_t, int32_t>> pairs;
		std::map<char, CellBytes> legend;
		legend['.'] = CellBytes();
		// Captures the sizes by reference, so it follows a later prefabsize line. It does not
		// guard against overflow itself; the prefab line first has CellCount check the sizes
		// against its limit.
		const auto cellCount = [&]() -> size_t
		{ return width > 0 && height > 0 && layers > 0 ? size_t(width) * size_t(height) * size_t(layers) : 0; };
		Line line;
		while (In.Next(line))
		{
			const std::string& word = line.Tokens[0].Text;
			// Taken anew for each line, because adding a prefab can move the vector's elements and
			// leave an older pointer dangling.
			PrefabText* prefab = prefabs.empty() ? nullptr : &prefabs.back();
			if (word == "prefabsize")
			{
				// The cells of a prefab are allocated and indexed with these sizes, so they must
				// not change once a prefab exists.
				if (!prefabs.empty())
					return In.Fail(line.Number, "\"prefabsize\" must come before the first prefab");
				// Any size: a map of no prefab has no cells, whatever its header says.
				if (!Count(line, 4) || !I32(line, 1, width, "width") || !I32(line, 2, height, "height") ||
				    !I32(line, 3, layers, "layer count"))
					return false;
			}
			else if (word == "reserved")
			{
				if (!Count(line, 2) || !Hex(line, 1, 16, reserved, "reserved"))
					return false;
			}
			else if (word == "prefab")
			{
				PrefabText next;
				if (!Count(line, 3) || !I32(line, 1, next.X, "x") || !I32(line, 2, next.Y, "y"))
					return false;
				// The tool holds each prefab's cells in memory.
				if (CellCount(width, height, layers, 1 << 24) < 0)
					return In.Fail(line.Number, "prefab size too large for the tool");
				next.Cells.assign(cellCount(), CellBytes());
				next.Edges.assign(4, EdgeText());
				prefabs.push_back(next);
				// Each prefab counts its own edges; without the reset the second prefab's first
				// edge line could be refused as a fifth.
				EdgeIndex = 0;
			}
			else if (word == "legend")
			{
				// Starts from the defaults, so a legend line that stops after the source gets
				// palette 0 and sub-palette 255.
				CellBytes cell;
				if (line.Tokens.size() < 5 || line.Tokens.size() > 7 || line.Tokens[1].Text.size() != 1 ||
				    !Byte(line, 2, cell.U, "u") || !Byte(line, 3, cell.V, "v") ||
				    !Byte(line, 4, cell.Source, "source") ||
				    (line.Tokens.size() > 5 && !Byte(line, 5, cell.Palette, "palette")) ||
				    (line.Tokens.size() > 6 && !Byte(line, 6, cell.Sub, "sub-palette")))
					return In.Fail(line.Number, "expected \"legend <character> <u> <v> <source> [palette] [sub]\"");
				legend[line.Tokens[1].Text[0]] = cell;
			}
			else if (word == "region")
			{
				RegionText region;
				if (line.Tokens.size() < 5 || !I32(line, 1, region.X, "x") || !I32(line, 2, region.Y, "y") ||
				    !I32(line, 3, region.W, "width") || !I32(line, 4, region.H, "height"))
					return In.Fail(
					    line.Number,
					    "expected \"region <x> <y> <width> <height> [byte N] [color 0xAARRGGBB] [meta <text>]\"");
				// Steps over key and value together. A key without its value asks for a token past
				// the end; that call reports what is missing, and the general message below does
				// not replace it.
				for (size_t i = 5; i < line.Tokens.size(); i += 2)
				{
					const std::string& key = line.Tokens[i].Text;
					int32_t color = 0;
					if (key == "byte" && Byte(line, i + 1, region.Byte, "region byte"))
						continue;
					if (key == "color" && I32(line, i + 1, color, "colour"))
					{
						region.Color = static_cast<uint32_t>(color);
						continue;
					}
					if (key == "meta" && Text(line, i + 1, region.Meta, "metadata"))
						continue;
					return In.Fail(line.Number, "region: unknown or incomplete \"" + key + "\"");
				}
				regions.push_back(region);
			}
			else if (word == "pair")
			{
				std::pair<int32_t, int32_t> pair;
				if (!Count(line, 3) || !I32(line, 1, pair.first, "first") || !I32(line, 2, pair.second, "second"))
					return false;
				pairs.push_back(pair);
			}
			else if (word == "legacy")
			{
				int64_t offset = 0;
				std::string bytes;
				// Two digits make a byte, so the offset plus half the digits must stay within the
				// block: at offset 3071 one byte still fits.
				if (line.Tokens.size() != 3 || !Int(line, 1, 0, 3071, offset, "offset") ||
				    line.Tokens[2].Text.size() % 2 != 0 || offset + line.Tokens[2].Text.size() / 2 > 3072 ||
				    !Hex(line, 2, line.Tokens[2].Text.size() / 2, bytes, "legacy bytes"))
					return In.Fail(line.Number, "expected \"legacy <offset> <hex bytes>\" inside 3072 bytes");
				// Replaces as many bytes as it inserts, so the block stays 3072 bytes long. Where
				// lines overlap, the later one wins.
				legacy.replace(static_cast<size_t>(offset), bytes.size(), bytes);
			}
			else if (prefab == nullptr)
				return In.Fail(line.Number, "\"" + word + "\" outside a prefab (start one with \"prefab <x> <y>\")");
			else if (word == "instance")
			{
				InstanceText instance;
				if (!I32(line, 1, instance.ID, "instance id"))
					return false;
				for (size_t i = 2; i < line.Tokens.size(); i += 2)
				{
					const std::string& key = line.Tokens[i].Text;
					if ((key == "a" && Text(line, i + 1, instance.A, "block A")) ||
					    (key == "b" && Text(line, i + 1, instance.B, "block B")) ||
					    (key == "c" && Text(line, i + 1, instance.C, "block C")) ||
					    (key == "reserved" && Hex(line, i + 1, 8, instance.Reserved, "reserved")) ||
					    (key == "extra" && Hex(line, i + 1, 8, instance.Extra, "extra")))
						continue;
					return In.Fail(line.Number, "instance: unknown or incomplete \"" + key + "\"");
				}
				prefab->Instances.push_back(instance);
			}
			else if (word == "grid")
			{
				int64_t layer = 0;
				// With zero layers the allowed range is 0 to -1, so no grid line can pass.
				if (!Count(line, 2) || !Int(line, 1, 0, layers - 1, layer, "layer"))
					return false;
				for (int32_t y = 0; y < height; ++y)
				{
					std::string raw;
					int number = line.Number;
					if (!In.NextRaw(raw, number) || raw.size() != static_cast<size_t>(width))
						return In.Fail(number, "grid row " + std::to_string(y) + ": expected " + std::to_string(width) +
						                           " characters");
					for (int32_t x = 0; x < width; ++x)
					{
						const auto found = legend.find(raw[x]);
						if (found == legend.end())
							return In.Fail(number, std::string("character '") + raw[x] + "' is not in the legend");
						// A layer holds its cells column by column. In the default size of 16 x
						// 14, layer 1, x 2, y 3 is (1 * 16 + 2) * 14 + 3 = 255. The cells line,
						// the writing loop and DumpMap use the same formula.
						prefab->Cells[(size_t(layer) * width + x) * height + y] = found->second;
					}
				}
			}
			else if (word == "cells")
			{
				// One row given as numbers instead of legend characters. This is the form DumpMap
				// prints, so a dump needs no legend.
				int64_t layer = 0, y = 0;
				if (!Int(line, 1, 0, layers - 1, layer, "layer") || !Int(line, 2, 0, height - 1, y, "row"))
					return false;
				if (line.Tokens.size() != static_cast<size_t>(width) + 3)
					return In.Fail(line.Number,
					               "\"cells\" takes a layer, a row and " + std::to_string(width) + " cells");
				for (int32_t x = 0; x < width; ++x)
				{
					if (!CellEntry(line, line.Tokens[3 + x].Text,
					               prefab->Cells[(size_t(layer) * width + x) * height + y]))
						return false;
				}
			}
			else if (word == "edge")
			{
				if (EdgeIndex >= 4)
					return In.Fail(line.Number, "a prefab has four edges");
				// Edges have no number in the text: the first edge line of a prefab fills entry 0,
				// the next one entry 1, and so on.
				EdgeText& edge = prefab->Edges[EdgeIndex++];
				if (!Byte(line, 1, edge.Value, "edge value") || !Byte(line, 2, edge.Flags, "edge flags"))
					return false;
				// The loop has no fixed step because a pair takes three tokens with its key and a
				// name two; each branch advances i itself.
				for (size_t i = 3; i < line.Tokens.size();)
				{
					const std::string& key = line.Tokens[i].Text;
					if (key == "pair" && I32(line, i + 1, edge.Pair[0], "pair") &&
					    I32(line, i + 2, edge.Pair[1], "pair"))
						i += 3;
					else if (key == "pair2" && I32(line, i + 1, edge.Pair2[0], "pair") &&
					         I32(line, i + 2, edge.Pair2[1], "pair"))
						i += 3;
					else if (key == "name" && Text(line, i + 1, edge.Name, "name"))
						i += 2;
					else if (key == "name2" && Text(line, i + 1, edge.Name2, "name"))
						i += 2;
					else
						return In.Fail(line.Number, "edge: unknown or incomplete \"" + key + "\"");
				}
			}
			else if (word == "flags")
			{
				if (!Count(line, 10))
					return false;
				for (int i = 0; i < 9; ++i)
				{
					if (!Byte(line, 1 + i, prefab->Flags[i], "flag"))
						return false;
				}
			}
			else if (word == "tail")
			{
				if (!Count(line, 2) || !Byte(line, 1, prefab->Tail, "tail byte"))
					return false;
			}
			else
				return In.Fail(line.Number, "unknown line \"" + word + "\" in a map file");
		}
		if (!In.Error.empty())
			return false;

		// From here on nothing can fail, and the order of the writes is the file format. A change
		// needs its counterpart in DumpMap, with the same version test.
		Out.I32(width);
		Out.I32(height);
		Out.I32(layers);
		Out.Raw(reserved);
		Out.I32(static_cast<int32_t>(prefabs.size()));
		for (const PrefabText& prefab : prefabs)
		{
			Out.I32(prefab.X);
			Out.I32(prefab.Y);
			Out.I32(static_cast<int32_t>(prefab.Instances.size()));
			for (const InstanceText& instance : prefab.Instances)
			{
				Out.String(instance.A);
				Out.String(instance.B);
				if (Ver.AtLeast(3, 4))
					Out.String(instance.C);
				// The id follows the text blocks in the file, although the text line starts with
				// it.
				Out.I32(instance.ID);
				Out.Raw(instance.Reserved);
				if (Ver.AtLeast(3, 3))
					Out.Raw(instance.Extra);
			}
			// Without cells (a side of zero or less) the other sides, however large, write nothing.
			for (int32_t x = 0; cellCount() > 0 && x < width; ++x)
				for (int32_t y = 0; y < height; ++y)
					for (int32_t layer = 0; layer < layers; ++layer)
					{
						// The file runs through the layers of one cell before it goes to the next
						// y and then the next x, unlike the layer-by-layer order in memory.
						const CellBytes& cell = prefab.Cells[(size_t(layer) * width + x) * height + y];
						Out.U8(cell.U);
						Out.U8(cell.V);
						Out.U8(cell.Source);
						// A cell takes 3 bytes before version 3.2, 4 from 3.2 on and 5 from 4.3
						// on; cellBytes in DumpMap counts the same way.
						if (Ver.AtLeast(3, 2))
							Out.U8(cell.Palette);
						if (Ver.AtLeast(4, 3))
							Out.U8(cell.Sub);
					}
			for (const EdgeText& edge : prefab.Edges)
			{
				Out.U8(edge.Value);
				Out.U8(edge.Flags);
				if (edge.Flags & 1)
				{
					Out.I32(edge.Pair[0]);
					Out.I32(edge.Pair[1]);
				}
				if (edge.Flags & 2)
					Out.String(edge.Name);
				if (edge.Flags & 4)
					Out.String(edge.Name2);
				if (edge.Flags & 8)
				{
					Out.I32(edge.Pair2[0]);
					Out.I32(edge.Pair2[1]);
				}
			}
			if (Ver.AtLeast(5, 0))
				for (uint8_t flag : prefab.Flags)
					Out.U8(flag);
			if (Ver.AtLeast(5, 1))
				Out.U8(prefab.Tail);
		}
		// An exact test and not AtLeast: the block exists only in versions 2.x, between the
		// prefabs and the regions.
		if (Ver.Major == 2)
			Out.Raw(legacy);
		Out.I32(static_cast<int32_t>(regions.size()));
		for (const RegionText& region : regions)
		{
			Out.I32(region.X);
			Out.I32(region.Y);
			Out.I32(region.W);
			Out.I32(region.H);
			// Below 3.1 a region is just its four numbers; byte, colour and metadata from the text
			// are left out.
			if (Ver.AtLeast(3, 1))
			{
				Out.U8(region.Byte);
				Out.I32(static_cast<int32_t>(region.Color));
				Out.String(region.Meta);
			}
		}
		if (Ver.AtLeast(4, 4))
		{
			Out.I32(static_cast<int32_t>(pairs.size()));
			for (const auto& pair : pairs)
			{
				Out.I32(pair.first);
				Out.I32(pair.second);
			}
		}
		return true;
	}

	TextReader& In;
	ByteWriter Out;
	Version Ver;
	std::string Kind;
	size_t EdgeIndex = 0;
};

// ---- the dump ------------------------------------------------------------------------------------------

// Reads the file's fields and prints them; the first read past the end stops everything.
class Dumper
{
public:
	// Text is the caller's string and grows while fields are read, so after a failure it still
	// holds what was printed up to that point.
	Dumper(const std::string& bytes, std::string& text) : Text(text)
	{
		(void)File.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()));
	}

	bool U8(uint8_t& v)
	{
		v = 0;
		// Once Ok is false no further read takes place and v stays 0. Callers can chain reads and
		// stop at the first false.
		return Ok = Ok && File.ReadU8(v);
	}
	bool I32(int32_t& v)
	{
		v = 0;
		return Ok = Ok && File.ReadI32LE(v);
	}
	// A count of lines the dump prints: the packer writes as many as the text has lines, so a negative
	// count could not be packed back and the dump refuses it.
	bool Count(int32_t& v, const char* what) { return I32(v) && (v >= 0 || Fail(what)); }
	bool Bytes(std::string& out, int64_t count)
	{
		out.clear();
		// The count is compared with the bytes left before anything is allocated, so a damaged
		// length of 2000000000 in a short file fails here without reserving that memory.
		if (!Ok || count < 0 || count > File.Remaining())
			return Ok = false;
		out.resize(static_cast<size_t>(count));
		return Ok = count == 0 || File.ReadBytes(&out[0], count);
	}
	bool String(std::string& out)
	{
		int32_t length = 0;
		if (!I32(length))
			return false;
		// A negative length reads nothing and then fails with its own reason, which would
		// otherwise be reported as a file that ends early.
		return Bytes(out, length < 0 ? 0 : length) && (length >= 0 || Fail("a negative text length"));
	}
	bool Fail(const char* why)
	{
		if (Error.empty())
			Error = why;
		return Ok = false;
	}

	// One call adds at most 511 characters and cuts the rest, so texts of unknown length must go
	// through Quoted or be appended to Text. In the attribute the format is argument 2 because the
	// object itself counts as 1.
	void Print(const char* format, ...) __attribute__((format(printf, 2, 3)))
	{
		char buffer[512];
		va_list args;
		va_start(args, format);
		vsnprintf(buffer, sizeof(buffer), format, args);
		va_end(args);
		Text += buffer;
	}
	void Quoted(const std::string& s)
	{
		Text += '"';
		// The inverse of the escapes in TextReader::Tokenize. The loop variable is unsigned so
		// that the byte E9 prints as \xe9 and is not sign-extended. Two digits are always printed,
		// as the reader takes exactly two.
		for (unsigned char c : s)
		{
			if (c == '"' || c == '\\')
			{
				Text += '\\';
				Text += static_cast<char>(c);
			}
			else if (c == '\n')
				Text += "\\n";
			else if (c == '\r')
				Text += "\\r";
			else if (c == '\t')
				Text += "\\t";
			else if (c < 0x20 || c >= 0x7F)
				Print("\\x%02x", c);
			else
				Text += static_cast<char>(c);
		}
		Text += '"';
	}
	void HexBytes(const std::string& s)
	{
		for (unsigned char c : s)
			Print("%02x", c);
	}

	bool Finish(std::string& error)
	{
		// Checked only when all fields were read: leftover bytes have no line in the text, so
		// packing it again would lose them.
		if (Ok && File.Remaining() > 0)
		{
			Print("# %lld bytes after the last field\n", static_cast<long long>(File.Remaining()));
			Fail("bytes after the last field");
		}
		if (Ok)
			return true;
		// A failure without a recorded reason comes from a read past the end.
		if (Error.empty())
			Error = "the file ends early";
		error = Error + " (at byte " + std::to_string(File.Tell()) + ")";
		// The leading # makes this line a comment to TextReader.
		Print("# %s\n", error.c_str());
		return false;
	}

	NBinaryReader File;
	std::string& Text;
	std::string Error;
	bool Ok = true;
};

void DumpFloat(Dumper& d, uint32_t bits)
{
	float value = 0.0f;
	memcpy(&value, &bits, 4);
	// Nine significant digits are enough to get the same 32-bit float back. Infinity and NaN are
	// printed as bits in the ten-character form that Packer::Float recognises: infinity is
	// 0x7f800000.
	if (std::isfinite(value))
		d.Print("%.9g", static_cast<double>(value));
	else
		d.Print("0x%08" PRIx32, bits);
}

void DumpCollision(Dumper& d)
{
	int32_t rows = 0, columns = 0;
	if (!d.I32(rows) || !d.I32(columns))
		return;
	d.Print("size %d %d\n", rows, columns);
	if (rows <= 0 || columns <= 0)
		return;
	const int64_t size = int64_t(rows) * columns;
	// Checked before the loops, so impossible sizes do not first print a long run of types.
	if (size > d.File.Remaining())
	{
		d.Fail("rows x columns run past the end");
		return;
	}
	// Follows the file's order, so each types line is one column and the packer can append the
	// lines as they come.
	for (int32_t c = 0; c < columns; ++c)
	{
		d.Print("types");
		for (int32_t r = 0; r < rows; ++r)
		{
			uint8_t t = 0;
			if (!d.U8(t))
				return;
			d.Print(" %u", t);
		}
		d.Print("\n");
	}
}

void DumpAnimations(Dumper& d)
{
	int32_t count = 0;
	if (!d.Count(count, "a negative animation count"))
		return;
	for (int32_t i = 0; i < count; ++i)
	{
		std::string name;
		int32_t frames = 0;
		if (!d.String(name) || !d.Count(frames, "a negative frame count"))
			return;
		// In the file the cycle time and random byte come after the frames, but the text needs
		// them on the tile line above. The frame lines wait here until that line is printed.
		std::string framesText;
		for (int32_t f = 0; f < frames; ++f)
		{
			int32_t u = 0, v = 0;
			if (!d.I32(u) || !d.I32(v))
				return;
			framesText += "frame " + std::to_string(u) + " " + std::to_string(v) + "\n";
		}
		int32_t cycle = 0;
		uint8_t random = 0;
		if (!d.I32(cycle) || !d.U8(random))
			return;
		d.Print("tile ");
		d.Quoted(name);
		d.Print(" cycle ");
		DumpFloat(d, static_cast<uint32_t>(cycle));
		d.Print(" random %u\n", random);
		d.Text += framesText;
	}
}

void DumpCustoms(Dumper& d)
{
	int32_t count = 0;
	if (!d.Count(count, "a negative tile count"))
		return;
	for (int32_t i = 0; i < count; ++i)
	{
		std::string name, meta;
		int32_t states = 0;
		if (!d.String(name) || !d.String(meta) || !d.Count(states, "a negative state count"))
			return;
		d.Print("tile ");
		d.Quoted(name);
		d.Print(" meta ");
		d.Quoted(meta);
		d.Print("\n");
		for (int32_t s = 0; s < states; ++s)
		{
			// The tile's name and metadata are already printed, so both strings are reused for its
			// states.
			int32_t u = 0, v = 0;
			if (!d.String(name) || !d.String(meta) || !d.I32(u) || !d.I32(v))
				return;
			d.Print("state ");
			d.Quoted(name);
			d.Print(" %d %d meta ", u, v);
			d.Quoted(meta);
			d.Print("\n");
		}
	}
}

void DumpMap(Dumper& d, const Version& ver)
{
	int32_t width = 0, height = 0, layers = 0, prefabs = 0;
	std::string reserved;
	if (!d.I32(width) || !d.I32(height) || !d.I32(layers) || !d.Bytes(reserved, 16) ||
	    !d.Count(prefabs, "a negative prefab count"))
		return;
	d.Print("prefabsize %d %d %d\n", width, height, layers);
	// Left out when it is all zeros, since the packer starts from the same 16 zero bytes.
	if (reserved != std::string(16, '\0'))
	{
		d.Print("reserved ");
		d.HexBytes(reserved);
		d.Print("\n");
	}
	const int cellBytes = 3 + (ver.AtLeast(3, 2) ? 1 : 0) + (ver.AtLeast(4, 3) ? 1 : 0);
	// More cells than the file has bytes cannot be there; the count is bounded before it is multiplied.
	const int64_t cells = CellCount(width, height, layers, d.File.Remaining());
	for (int32_t p = 0; p < prefabs; ++p)
	{
		int32_t x = 0, y = 0, instances = 0;
		if (!d.I32(x) || !d.I32(y) || !d.Count(instances, "a negative instance count"))
			return;
		d.Print("prefab %d %d\n", x, y);
		for (int32_t i = 0; i < instances; ++i)
		{
			std::string a, b, c, res, extra;
			int32_t id = 0;
			if (!d.String(a) || !d.String(b) || (ver.AtLeast(3, 4) && !d.String(c)) || !d.I32(id) || !d.Bytes(res, 8) ||
			    (ver.AtLeast(3, 3) && !d.Bytes(extra, 8)))
				return;
			d.Print("instance 0x%08" PRIx32 " a ", static_cast<uint32_t>(id));
			d.Quoted(a);
			d.Print(" b ");
			d.Quoted(b);
			if (ver.AtLeast(3, 4))
			{
				d.Print(" c ");
				d.Quoted(c);
			}
			d.Print(" reserved ");
			d.HexBytes(res);
			if (ver.AtLeast(3, 3))
			{
				d.Print(" extra ");
				d.HexBytes(extra);
			}
			d.Print("\n");
		}
		// Tested for each prefab and not once at the top, because a map without prefabs may state
		// any size, and the bytes left shrink with each prefab. The default 672 cells at 5 bytes
		// each need 3360 bytes.
		if (cells < 0 || cells * cellBytes > d.File.Remaining())
		{
			d.Fail("the prefab's cells run past the end");
			return;
		}
		// Holds the whole prefab because the file has the layers innermost while the text lists
		// one layer after another.
		std::vector<CellBytes> grid(static_cast<size_t>(cells));
		for (int32_t cx = 0; cells > 0 && cx < width; ++cx)
			for (int32_t cy = 0; cy < height; ++cy)
				for (int32_t layer = 0; layer < layers; ++layer)
				{
					CellBytes& cell = grid[(size_t(layer) * width + cx) * height + cy];
					// Versions without these bytes still print five values per cell, as CellEntry
					// requires; packing the same version again leaves them out.
					cell.Palette = 0;
					cell.Sub = 255;
					if (!d.U8(cell.U) || !d.U8(cell.V) || !d.U8(cell.Source) ||
					    (ver.AtLeast(3, 2) && !d.U8(cell.Palette)) || (ver.AtLeast(4, 3) && !d.U8(cell.Sub)))
						return;
				}
		// A prefab without cells (a side of zero or less) has nothing to read or print: the other sides,
		// however large, walk no cell, and the rows of a zero width would be empty lines, as many as a
		// damaged height says, none of which the packer needs.
		for (int32_t layer = 0; cells > 0 && layer < layers; ++layer)
			for (int32_t cy = 0; cy < height; ++cy)
			{
				d.Print("cells %d %d", layer, cy);
				for (int32_t cx = 0; cx < width; ++cx)
				{
					const CellBytes& cell = grid[(size_t(layer) * width + cx) * height + cy];
					d.Print(" %u,%u,%u,%u,%u", cell.U, cell.V, cell.Source, cell.Palette, cell.Sub);
				}
				d.Print("\n");
			}
		for (int e = 0; e < 4; ++e)
		{
			uint8_t value = 0, flags = 0;
			if (!d.U8(value) || !d.U8(flags))
				return;
			// The line stays open while the optional parts follow. They must be read in the order
			// of their bits, 1, 2, 4, 8, since each part starts where the one before it ends.
			std::string line = "edge " + std::to_string(value) + " " + std::to_string(flags);
			int32_t a = 0, b = 0;
			if (flags & 1)
			{
				if (!d.I32(a) || !d.I32(b))
					return;
				line += " pair " + std::to_string(a) + " " + std::to_string(b);
			}
			d.Text += line;
			std::string name;
			if (flags & 2)
			{
				if (!d.String(name))
					return;
				d.Print(" name ");
				d.Quoted(name);
			}
			if (flags & 4)
			{
				if (!d.String(name))
					return;
				d.Print(" name2 ");
				d.Quoted(name);
			}
			if (flags & 8)
			{
				if (!d.I32(a) || !d.I32(b))
					return;
				d.Print(" pair2 %d %d", a, b);
			}
			d.Print("\n");
		}
		if (ver.AtLeast(5, 0))
		{
			d.Print("flags");
			for (int i = 0; i < 9; ++i)
			{
				uint8_t flag = 0;
				if (!d.U8(flag))
					return;
				d.Print(" %u", flag);
			}
			d.Print("\n");
		}
		if (ver.AtLeast(5, 1))
		{
			uint8_t tail = 0;
			if (!d.U8(tail))
				return;
			d.Print("tail %u\n", tail);
		}
	}
	if (ver.Major == 2)
	{
		std::string legacy;
		if (!d.Bytes(legacy, 3072))
			return;
		// Prints at most 48 lines of 64 bytes. Chunks of zeros are skipped, because the packer's
		// block starts as zeros and the offset places each remaining chunk.
		for (size_t at = 0; at < legacy.size(); at += 64)
		{
			const std::string chunk = legacy.substr(at, 64);
			if (chunk == std::string(chunk.size(), '\0'))
				continue;
			d.Print("legacy %zu ", at);
			d.HexBytes(chunk);
			d.Print("\n");
		}
	}
	int32_t regions = 0;
	if (!d.Count(regions, "a negative region count"))
		return;
	for (int32_t r = 0; r < regions; ++r)
	{
		int32_t x = 0, y = 0, w = 0, h = 0;
		if (!d.I32(x) || !d.I32(y) || !d.I32(w) || !d.I32(h))
			return;
		d.Print("region %d %d %d %d", x, y, w, h);
		if (ver.AtLeast(3, 1))
		{
			uint8_t byte = 0;
			int32_t color = 0;
			std::string meta;
			if (!d.U8(byte) || !d.I32(color) || !d.String(meta))
				return;
			d.Print(" byte %u color 0x%08" PRIx32 " meta ", byte, static_cast<uint32_t>(color));
			d.Quoted(meta);
		}
		d.Print("\n");
	}
	if (ver.AtLeast(4, 4))
	{
		int32_t pairs = 0;
		if (!d.Count(pairs, "a negative pair count"))
			return;
		for (int32_t i = 0; i < pairs; ++i)
		{
			int32_t a = 0, b = 0;
			if (!d.I32(a) || !d.I32(b))
				return;
			d.Print("pair %d %d\n", a, b);
		}
	}
}

const char* const HelpText =
    "Usage:\n"
    "  tilepack pack <input.txt> <output> [--version M.N]\n"
    "      writes the collision, animations, customs or map file that the text describes; --version\n"
    "      replaces the version of the text's first line (\"map 5.1\", any 2.0 to 5.1 for maps)\n"
    "  tilepack dump <collision|animations|customs|map> <file>\n"
    "      prints the file field by field, as text that \"pack\" turns back into the same bytes\n"
    "  tilepack --help\n"
    "      prints this text\n"
    "The text format is described in tools/tilepack/README.md.\n";

bool ReadWholeFile(const char* path, std::string& out)
{
	FILE* file = fopen(path, "rb");
	if (file == nullptr)
		return false;
	out.clear();
	char buffer[65536];
	size_t got = 0;
	while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
		out.append(buffer, got);
	// fread returns 0 both at the end and on an error; only ferror tells a complete file from a
	// partial one.
	const bool bOk = ferror(file) == 0;
	fclose(file);
	return bOk;
}

} // namespace

bool TilePackText(const std::string& text, const std::string& source, const std::string& versionOverride,
                  std::string& bytes, std::string& error)
{
	TextReader in(text, source);
	Packer packer(in);
	const bool bOk = packer.Run(versionOverride, bytes);
	// The bytes are left untouched here; the reader's message already carries the source name and
	// line.
	if (!bOk)
		error = in.Error.empty() ? source + ": cannot be packed" : in.Error;
	return bOk;
}

bool TilePackDump(const std::string& kind, const std::string& bytes, std::string& text, std::string& error)
{
	text.clear();
	// The kind must come from the caller: the file starts with its version and does not record
	// what it is.
	if (kind != "collision" && kind != "animations" && kind != "customs" && kind != "map")
	{
		error = "unknown kind \"" + kind + "\": expected collision, animations, customs or map";
		return false;
	}
	Dumper d(bytes, text);
	Version ver;
	uint8_t major = 0, minor = 0;
	if (d.U8(major) && d.U8(minor))
	{
		ver.Major = major;
		ver.Minor = minor;
		d.Print("%s %u.%u\n", kind.c_str(), major, minor);
		if (kind == "collision")
			DumpCollision(d);
		else if (kind == "animations")
			DumpAnimations(d);
		else if (kind == "customs")
			DumpCustoms(d);
		else
			DumpMap(d, ver);
	}
	// Called even when the version bytes are missing, so a file shorter than two bytes is reported
	// as well.
	return d.Finish(error);
}

int TilePackMain(int argc, const char* const* argv)
{
	if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0))
	{
		fputs(HelpText, stdout);
		return 0;
	}
	if (argc >= 4 && strcmp(argv[1], "pack") == 0)
	{
		std::string version;
		// The option is accepted only as the last two of six arguments; five arguments or another
		// word there print the help and return 2.
		if (argc == 6 && strcmp(argv[4], "--version") == 0)
			version = argv[5];
		else if (argc != 4)
		{
			fputs(HelpText, stderr);
			return 2;
		}
		std::string text, bytes, error;
		if (!ReadWholeFile(argv[2], text))
		{
			fprintf(stderr, "tilepack: %s: cannot be read\n", argv[2]);
			return 1;
		}
		// The text is packed in full before the output is opened, so an error in it leaves an
		// existing output file as it was.
		if (!TilePackText(text, argv[2], version, bytes, error))
		{
			fprintf(stderr, "tilepack: %s\n", error.c_str());
			return 1;
		}
		FILE* out = fopen(argv[3], "wb");
		if (out == nullptr || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
		{
			if (out != nullptr)
				fclose(out);
			fprintf(stderr, "tilepack: %s: cannot be written\n", argv[3]);
			return 1;
		}
		// Buffered bytes may reach the disk only now, so a full disk can show up here after a
		// successful fwrite.
		if (fclose(out) != 0)
		{
			fprintf(stderr, "tilepack: %s: cannot be written\n", argv[3]);
			return 1;
		}
		return 0;
	}
	if (argc == 4 && strcmp(argv[1], "dump") == 0)
	{
		std::string bytes, text, error;
		if (!ReadWholeFile(argv[3], bytes))
		{
			fprintf(stderr, "tilepack: %s: cannot be read\n", argv[3]);
			return 1;
		}
		const bool bOk = TilePackDump(argv[2], bytes, text, error);
		// Printed before the result is checked, so a damaged file still shows the fields up to the
		// damage.
		fputs(text.c_str(), stdout);
		if (!bOk)
		{
			fprintf(stderr, "tilepack: %s: %s\n", argv[3], error.c_str());
			return 1;
		}
		return 0;
	}
	fputs(HelpText, stderr);
	return 2;
}
