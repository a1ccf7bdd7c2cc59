/*
 * Turns a text score into rows of packed 32-bit note words and writes them as a binary tune file.
 * ParseScore walks the lines once, carrying the tempo and the Voice states from step to step;
 * ParseNote decodes a note token and NoteWord packs it. Each step is expanded into rows in a
 * TuneRows, which WriteNM2 then writes through PutLE32 as little-endian fields.
 */
#include "tunewriter/TuneScore.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace tunewriter
{

namespace
{

// Tokens in a step and words in a row, so the row size of 16 that WriteNM2 writes depends on it.
constexpr int Voices = 4;
constexpr int DefaultVolume = 10;
constexpr int DefaultDuty = 2;

// A voice's state carried from step to step. A rest clears only bSounding, so a "." after it stays
// silent although Word still holds the old note.
struct Voice
{
	uint32_t Word = 0;
	bool bSounding = false;
};

// Reads a note token; false when it is not one.
bool ParseNote(const std::string& token, uint32_t& word)
{
	static const int Offsets[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
	size_t i = 0;
	const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[i])));
	if (letter < 'A' || letter > 'G')
		return false;
	int semitone = Offsets[letter - 'A'];
	++i;
	if (i < token.size() && (token[i] == '#' || token[i] == 'b'))
		semitone += token[i++] == '#' ? 1 : -1;
	if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i])))
		return false;
	const int octave = token[i++] - '0';
	int volume = DefaultVolume;
	int duty = DefaultDuty;
	while (i < token.size())
	{
		// Options may come in either order, and a repeated one overrides the earlier. Anything but
		// ":" after a number, as in "A4:10x", rejects the token.
		if (token[i] != ':' || i + 1 >= token.size())
			return false;
		++i;
		const bool isDuty = token[i] == 'd';
		if (isDuty)
			++i;
		const char* start = token.c_str() + i;
		char* end = nullptr;
		const long value = std::strtol(start, &end, 10);
		if (end == start)
			return false;
		const size_t used = static_cast<size_t>(end - start);
		i += used;
		if (isDuty ? (value < 0 || value > 3) : (value < 0 || value > 15))
			return false;
		(isDuty ? duty : volume) = static_cast<int>(value);
	}
	// Octave 4 starts at 60, so A4 gives 5 * 12 + 9 = 69 and Cb4 gives 59, the B below. A rejected
	// token leaves word unchanged.
	word = NoteWord((octave + 1) * 12 + semitone, volume, duty);
	return true;
}

// Shifts make the byte order independent of the host. Once ok is false, later calls write nothing,
// so the caller can test it once at the end.
void PutLE32(FILE* file, uint32_t value, bool& ok)
{
	const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
	                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
	ok = ok && std::fwrite(bytes, 1, 4, file) == 4;
}

} // namespace

uint32_t NoteWord(int midiNote, int volume, int duty)
{
	// The masks keep an oversized value out of its neighbour's bits. Note 69 at volume 10 and duty
	// 2 gives 0x2A450000.
	return (static_cast<uint32_t>(midiNote) & 0xFFu) << 16 | (static_cast<uint32_t>(volume) & 0xFu) << 24 |
	       (static_cast<uint32_t>(duty) & 3u) << 28;
}

bool ParseScore(const std::string& text, TuneRows& out, std::string& error)
{
	out = TuneRows();
	int rowsPerStep = 8;
	int loopStep = 0;
	int loopLine = 0; // the line that named the loop step
	int steps = 0;
	Voice voices[Voices];
	std::istringstream lines(text);
	std::string line;
	int lineNumber = 0;
	while (std::getline(lines, line))
	{
		++lineNumber;
		const size_t hash = line.find(';');
		if (hash != std::string::npos)
			line.erase(hash);
		std::istringstream words(line);
		std::vector<std::string> tokens;
		for (std::string token; words >> token;)
			tokens.push_back(token);
		if (tokens.empty())
			continue;
		if (tokens[0] == "tempo" || tokens[0] == "loop")
		{
			int value = -1;
			if (tokens.size() < 2 || std::sscanf(tokens[1].c_str(), "%d", &value) != 1)
			{
				error = "line " + std::to_string(lineNumber) + ": \"" + tokens[0] + "\" needs a number";
				return false;
			}
			if (tokens[0] == "tempo")
			{
				if (value < 1 || value > 60)
				{
					error = "line " + std::to_string(lineNumber) + ": tempo must be 1 to 60 rows a step";
					return false;
				}
				rowsPerStep = value;
			}
			else
			{
				out.bLoop = value != 0;
				if (tokens.size() > 2 && std::sscanf(tokens[2].c_str(), "%d", &loopStep) != 1)
					loopStep = 0;
				loopLine = lineNumber;
			}
			continue;
		}
		if (tokens.size() != Voices)
		{
			error = "line " + std::to_string(lineNumber) + ": a step needs four voices";
			return false;
		}
		// The loop point is the first row of the loop step, whatever tempo the steps before it had.
		if (steps == loopStep)
			out.LoopPoint = static_cast<float>(out.Words.size() / Voices);
		++steps;
		for (int v = 0; v < Voices; ++v)
		{
			const std::string& token = tokens[static_cast<size_t>(v)];
			if (token == "-")
				voices[v].bSounding = false;
			else if (token != ".")
			{
				if (!ParseNote(token, voices[v].Word))
				{
					error = "line " + std::to_string(lineNumber) + ": \"" + token + "\" is not a note";
					return false;
				}
				voices[v].bSounding = true;
			}
		}
		for (int row = 0; row < rowsPerStep; ++row)
			for (int v = 0; v < Voices; ++v)
			{
				// The last row of a newly struck note is silent, unless the next step holds it: "." keeps
				// the word, so only the articulation row of this step is lost.
				const bool last = row == rowsPerStep - 1 && rowsPerStep > 1;
				const uint32_t word = voices[v].bSounding ? voices[v].Word : 0u;
				// Clearing only the volume bits keeps note and duty: 0x2A450000 becomes
				// 0x20450000. At tempo 1 the step's single row stays audible.
				out.Words.push_back(last ? (word & ~(0xFu << 24)) : word);
			}
	}
	// A looping tune that never reaches its loop step would quietly loop to its start instead.
	if (out.bLoop && steps > 0 && (loopStep < 0 || loopStep >= steps))
	{
		error = "line " + std::to_string(loopLine) + ": loop step " + std::to_string(loopStep) +
		        " is not a step of the tune";
		return false;
	}
	return true;
}

bool WriteNM2(const std::string& path, const TuneRows& tune)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	bool ok = true;
	// Counts only the note words, not the loop flag and loop point written before them: 32 rows
	// give 512 bytes.
	const uint32_t dataSize = static_cast<uint32_t>(tune.Words.size() * 4);
	PutLE32(file, 0x324D4E54u, ok); // "TNM2"
	PutLE32(file, 1, ok);
	PutLE32(file, 1, ok);
	PutLE32(file, 0, ok);
	PutLE32(file, 16, ok);
	PutLE32(file, dataSize, ok);
	const unsigned char loop = tune.bLoop ? 1 : 0;
	ok = ok && std::fwrite(&loop, 1, 1, file) == 1;
	uint32_t loopBits = 0;
	std::memcpy(&loopBits, &tune.LoopPoint, sizeof(loopBits));
	PutLE32(file, loopBits, ok);
	for (uint32_t word : tune.Words)
		PutLE32(file, word, ok);
	// fclose comes first so the file is closed even after a failed write; its result counts
	// because buffered data may fail only then.
	ok = std::fclose(file) == 0 && ok;
	return ok;
}

} // namespace tunewriter
