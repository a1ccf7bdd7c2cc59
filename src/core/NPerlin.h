#pragma once

#include <cstdint>

#include "core/NVector.h"

// Parameters of fractal noise; the defaults are those of the default constructor.
struct NPerlinParams
{
	// Seed given to srand when the tables are built.
	uint32_t Seed = 0;
	// Octave combination: 0 plain sum, 1 weighted.
	int32_t Mode = 1;
	// Per-octave shaping: 0 signed noise, 1 one minus absolute value, 2 absolute value.
	int32_t Shape = 0;
	// Weighted mode: weight gain, offset and exponent.
	float Gain = 2.0f;
	float Offset = 0.75f;
	float Exponent = 2.0f;
	// Amplitude factor and frequency factor per octave.
	float Persistence = 0.5f;
	float Lacunarity = 2.0f;
	int32_t Octaves = 8;
	// The first octave's frequency is Lacunarity to this power.
	int32_t StartOctave = 0;
	// Carried with the parameters; the noise does not read it.
	float Reserved = 1.0f;
};

// The base of noise generators: parameters and a permutation built from the C library's rand.
class NPerlinInterface
{
public:
	// Copies the parameters, then calls Init.
	void SetParams(const NPerlinParams& params);
	// srand(Params.Seed), then shuffles Permutation with rand. The tables are reproducible for a seed
	// as far as the C library's rand is.
	virtual void Init();

	NPerlinParams Params;
	uint8_t Permutation[256] = {};
};

// Two-dimensional gradient noise with the quintic fade and fractal sums over octaves.
class NPerlin2D final : public NPerlinInterface
{
public:
	// Builds the permutation, then the gradients from the same rand sequence. Repeating it rebuilds
	// the same tables.
	void Init() override;

	// Permutation[(|b| + Permutation[|a| mod n]) mod n], with n outside 1 to 256 counting as 256.
	uint8_t Fold(int32_t a, int32_t b, int32_t n) const;
	// Noise at point, the lattice folded with period wrap (1 to 256; other values mean 256); 0 at
	// whole-number points.
	float Noise(const NVec2& point, int32_t wrap) const;
	// The octave sum of Noise as Params select.
	float FractalNoise(const NVec2& point, int32_t wrap) const;

	// Unit gradients; zero until Init.
	NVec2 Gradients[256];
};
