#pragma once

#include <cstdint>

#include "core/NUtilVector.h"

// One channel's setting in one row of a multi-synth tune.
struct NM2SingleDatum
{
	NM2SingleDatum() = default;
	// Decodes a data word: bits 0-15 semitone fraction, 16-23 note (69 = 440 Hz), 24-27 volume,
	// 28-29 duty index, 30-31 noise mode bits.
	explicit NM2SingleDatum(uint32_t word);

	// Oscillator advance per output sample, in cycles.
	float step = 0.0f;
	// Target volume, 0 to 15.
	float volume = 0.0f;
	// Fraction of a cycle a pulse channel is low.
	float duty = 0.0f;
	// The noise channel's short-period mode.
	bool flag = false;
};

// One row: pulse 1, pulse 2, triangle, noise.
struct NM2Datum
{
	NM2Datum() = default;
	// Decodes four data words in channel order.
	explicit NM2Datum(const uint32_t* words);

	NM2SingleDatum channels[4];
};

// A multi-synth tune: rows of 1/60 second, a loop flag and a loop point (row position).
// Every tune holds at least one row and a loop point inside its rows.
class NM2Tune
{
public:
	// One silent row, looping at 0.
	NM2Tune();
	// Reads a ".nm2" file through the stream manager. A file that cannot be read, or whose row
	// size is 0, gives the silent default tune; rows beyond the file are not read; a file with
	// no rows gives one silent row; the loop point is clamped into the rows.
	explicit NM2Tune(const char* path);
	~NM2Tune();
	NM2Tune(const NM2Tune& other) = default;
	NM2Tune& operator=(const NM2Tune& other) = default;

	// Keeps at least one row and clamps the loop point into [0, row count - 1].
	void Sanitize();

	NUtilVector<NM2Datum> rows;
	bool loop = true;
	float loopPoint = 0.0f;
};
