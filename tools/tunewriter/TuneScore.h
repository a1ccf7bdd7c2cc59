#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The project's tune writer: a text score of four voices (pulse 1, pulse 2, triangle, noise) turned
// into the rows of a multi-synth tune (".nm2", one row per 1/60 s) and written as such a file.
//
// A score is read line by line; ";" starts a comment. Settings:
//   tempo <rows>           rows per step (1 to 60), default 8
//   loop <0|1> [<step>]    whether the tune loops, and the step it loops back to (default 0; it must be
//                          one of the score's steps, counted from 0, when the tune loops)
// Every other line is one step: four tokens, one per voice in channel order. A token is "-" (silence),
// "." (the voice goes on as in the step before) or a note: a letter A-G, an optional "#" or "b", an
// octave 0-8 (A4 is 440 Hz), then optionally ":<volume 0-15>" (default 10) and ":d<duty 0-3>"
// (default 2). A note sounds for the step's rows but its last one, which is silent, so repeated notes
// are heard apart.
namespace tunewriter
{

struct TuneRows
{
	// Four data words per row, channel order.
	std::vector<uint32_t> Words;
	bool bLoop = true;
	// Row the tune loops back to.
	float LoopPoint = 0.0f;
};

// Parses a score; false with a message naming the line on a token or setting it cannot read.
bool ParseScore(const std::string& text, TuneRows& out, std::string& error);
// The data word of a note: MIDI note in bits 16-23, volume 24-27, duty index 28-29.
uint32_t NoteWord(int midiNote, int volume, int duty);
// Writes a ".nm2" file of version 1.1 (row size 16, the loop flag byte, the loop point); false when the
// file cannot be written.
bool WriteNM2(const std::string& path, const TuneRows& tune);

} // namespace tunewriter
