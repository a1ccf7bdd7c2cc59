#pragma once

#include <cstdint>

#include "core/NString.h"
#include "core/NUtilVector.h"

// The shortest note: one output sample at 44100 Hz.
constexpr float kPCSMinNoteSeconds = 2.2675737e-05f;

// One note of a play-string tune.
struct NPCSDatum
{
	// 0-107 (57 is 440 Hz), or -1 for a rest.
	int32_t note = -1;
	// Seconds the note lasts.
	float duration = 1.0f;
	// Part of the duration during which the note sounds, 0 to 1.
	float fraction = 1.0f;
};

// A play-string tune: its notes, a loop flag and a priority (set by whoever plays it).
class NPCSTune
{
public:
	NPCSTune() = default;
	~NPCSTune();
	NPCSTune(const NPCSTune&) = default;
	NPCSTune& operator=(const NPCSTune&) = default;

	NUtilVector<NPCSDatum> notes;
	bool loop = true;
	int32_t priority = 0;
};

// Turns play strings ("T120 L4 C", "O5 8CDE", "P50 A") into tunes.
class NPCSParser
{
public:
	// Empties the tune's notes and appends one per note or rest of the text. Numbers of 0 for a
	// length or tempo are ignored and numbers are capped, so every note has a finite duration.
	static void ParsePlayString(NString text, NPCSTune& tune);
	// Reads one note or rest at the cursor (its letter), advances the cursor past what it used,
	// may change the octave, and appends the note.
	static void ParseNote(char*& cursor, NUtilVector<NPCSDatum>& notes, int semitone, int& octave, int length,
	                      int octaveShift, int percent, int tempo);
};
