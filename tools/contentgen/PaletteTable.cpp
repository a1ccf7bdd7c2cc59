/*
 * Turns the palette's text table into 256 colour entries and serialises such entries as a RIFF
 * palette. The reader fills in defaults, then checks and stores one line at a time, so a failure
 * can leave entries partly filled. Gaps are looked for only after the last line, since cells may
 * come in any order.
 */
#include "PaletteTable.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace contentgen
{

namespace
{

// A whole token as a decimal integer within low..high.
bool ReadInt(const std::string& token, long low, long high, long& value)
{
	if (token.empty())
		return false;
	// strtol sets errno on overflow but never clears it, so a stale error would reject a good
	// number.
	errno = 0;
	char* end = nullptr;
	value = std::strtol(token.c_str(), &end, 10);
	// The end check refuses trailing characters, so "12x" fails.
	return errno == 0 && end == token.c_str() + token.size() && value >= low && value <= high;
}

void PutLE32(std::string& out, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool ReadPaletteTable(const std::string& text, uint8_t (&entries)[256][4], std::string& error)
{
	for (auto& e : entries)
	{
		e[0] = e[1] = e[2] = 0;
		e[3] = 255;
	}
	bool seen[PaletteTableRows][PaletteTableColumns] = {};
	std::istringstream lines(text);
	std::string line;
	int number = 0;
	while (std::getline(lines, line))
	{
		++number;
		std::istringstream words(line);
		std::vector<std::string> tokens;
		for (std::string token; words >> token;)
			tokens.push_back(token);
		if (tokens.empty() || tokens[0][0] == '#')
			continue;
		// Six numbers; anything after them is a remark.
		static const long High[6] = {PaletteTableColumns - 1, PaletteTableRows - 1, 255, 255, 255, 255};
		long values[6] = {};
		bool ok = tokens.size() >= 6;
		for (int i = 0; ok && i < 6; ++i)
			ok = ReadInt(tokens[static_cast<size_t>(i)], 0, High[i], values[i]);
		if (!ok)
		{
			error = "line " + std::to_string(number) + ": not \"column row red green blue alpha\" within range";
			return false;
		}
		// ReadInt's limits have already kept both indices inside seen.
		bool& cell = seen[values[1]][values[0]];
		if (cell)
		{
			error = "line " + std::to_string(number) + ": cell " + std::to_string(values[0]) + " " +
			        std::to_string(values[1]) + " is given twice";
			return false;
		}
		cell = true;
		// A row takes 16 entries though only 14 are used: column 2 of row 1 lands in entry 18.
		uint8_t* e = entries[values[1] * 16 + values[0]];
		for (int i = 0; i < 4; ++i)
			e[i] = static_cast<uint8_t>(values[2 + i]);
	}
	for (int row = 0; row < PaletteTableRows; ++row)
		for (int column = 0; column < PaletteTableColumns; ++column)
			if (!seen[row][column])
			{
				error = "cell " + std::to_string(column) + " " + std::to_string(row) + " is missing";
				return false;
			}
	return true;
}

std::string PaletteFileBytes(const uint8_t (&entries)[256][4])
{
	std::string out = "RIFF";
	// Counts the bytes after this field: form type, chunk header, version with count, and colours,
	// 1040 in all.
	PutLE32(out, 4 + 8 + 4 + 256 * 4);
	out += "PAL data";
	PutLE32(out, 4 + 256 * 4);
	out.push_back(0x00); // version 0x0300
	out.push_back(0x03);
	out.push_back(0x00); // 256 entries
	out.push_back(0x01);
	for (const auto& e : entries)
		out.append(reinterpret_cast<const char*>(e), 4);
	return out;
}

} // namespace contentgen
