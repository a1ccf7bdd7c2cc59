#include "audio/NPCSParser.h"

#include <cstring>
#include <vector>

namespace
{

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

// Reads the digits at the cursor; the value saturates instead of overflowing.
int ReadNumber(char*& cursor)
{
	int64_t value = 0;
	while (IsDigit(*cursor))
	{
		value = value * 10 + (*cursor - '0');
		if (value > 1000000)
			value = 1000000;
		++cursor;
	}
	return static_cast<int>(value);
}

int SemitoneOf(char c)
{
	switch (c)
	{
	case 'C':
		return 0;
	case 'D':
		return 2;
	case 'E':
		return 4;
	case 'F':
		return 5;
	case 'G':
		return 7;
	case 'A':
		return 9;
	case 'B':
		return 11;
	default:
		return -1;
	}
}

// Seconds of one note; never shorter than one output sample, so every note can end.
float Duration(int tempo, int length)
{
	// The parser never passes a 0; a direct caller's 0 falls back to the starting settings.
	if (tempo <= 0)
		tempo = 120;
	if (length <= 0)
		length = 4;
	const float duration = (240.0f / static_cast<float>(tempo)) / static_cast<float>(length);
	return duration < kPCSMinNoteSeconds ? kPCSMinNoteSeconds : duration;
}

float Fraction(int percent)
{
	float fraction = static_cast<float>(percent) / 100.0f;
	if (fraction < 0.0f)
		fraction = 0.0f;
	if (fraction > 1.0f)
		fraction = 1.0f;
	return fraction;
}

} // namespace

NPCSTune::~NPCSTune()
{
	notes.free();
}

void NPCSParser::ParseNote(char*& cursor, NUtilVector<NPCSDatum>& notes, int semitone, int& octave, int length,
                           int octaveShift, int percent, int tempo)
{
	NPCSDatum datum;
	datum.duration = Duration(tempo, length);
	datum.fraction = Fraction(percent);
	++cursor;
	if (semitone < 0)
	{
		datum.note = -1;
		notes.push(datum);
		return;
	}
	int accidental = 0;
	if (*cursor == '#')
	{
		accidental = 1;
		++cursor;
	}
	else if (*cursor == 'b')
	{
		accidental = -1;
		++cursor;
	}
	if (IsDigit(*cursor))
		octave = ReadNumber(cursor);
	if (*cursor == '.')
		datum.duration *= 1.5f;
	int64_t note = semitone + 12 * (static_cast<int64_t>(octave) + octaveShift) + accidental;
	if (note < 0)
		note = 0;
	if (note > 107)
		note = 107;
	datum.note = static_cast<int32_t>(note);
	notes.push(datum);
}

void NPCSParser::ParsePlayString(NString text, NPCSTune& tune)
{
	tune.notes.clear();
	const char* source = text.getString();
	if (source == nullptr)
		return;
	std::vector<char> copy(source, source + std::strlen(source) + 1);
	char* cursor = copy.data();
	int octave = 4;
	int length = 4;
	int tempo = 120;
	int percent = 100;
	int octaveShift = 0;
	while (*cursor != 0)
	{
		const char c = *cursor;
		if (IsDigit(c))
		{
			// A length of 0 would make a note that never ends; it is ignored.
			const int value = ReadNumber(cursor);
			if (value > 0)
				length = value;
			continue;
		}
		if (c == '<' || c == '>')
		{
			octaveShift += c == '<' ? -1 : 1;
			// Far beyond the note range every note is clamped anyway.
			if (octaveShift < -100)
				octaveShift = -100;
			if (octaveShift > 100)
				octaveShift = 100;
			++cursor;
			continue;
		}
		const int semitone = SemitoneOf(c);
		if (semitone >= 0 || c == 'R')
		{
			ParseNote(cursor, tune.notes, semitone, octave, length, octaveShift, percent, tempo);
			continue;
		}
		if ((c == 'O' || c == 'P' || c == 'T') && IsDigit(cursor[1]))
		{
			++cursor;
			const int value = ReadNumber(cursor);
			if (c == 'O')
				octave = value;
			else if (c == 'P')
				percent = value;
			else if (value > 0)
				tempo = value;
			continue;
		}
		++cursor;
	}
}
