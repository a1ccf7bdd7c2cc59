#pragma once

#include "core/NMat4.h"
#include "core/NVector.h"

// The colour matrices of the final pass's colour-blindness simulation and correction, one per kind:
// 0 none, 1 red-blind, 2 green-blind, 3 blue-blind, 4 no colour vision. Static members only; the
// tables are the identity until InitMatrices builds them, once, at start-up, and are only read after.
class NColorBlind
{
public:
	static constexpr int KindCount = 5;

	// Builds both tables from the simulation matrices in row form (output component i = row i . rgb),
	// derives the corrections (kind 4 keeps the identity), then transposes all ten, so the tables hold
	// column form, the layout the final pass's shader takes.
	static void InitMatrices();
	// The correction for a simulation matrix in row form, in row form: picked by which of the first
	// three rows is least like the other two; the identity when no row is strictly least alike.
	static NMat4 CorrectFor(const NMat4& simulation);
	// Rescales v in place so its smallest component becomes 0 and the three sum to 1; a vector whose
	// components are all equal (or not finite) becomes the zero vector.
	static void NormalizeVector(NVec3& v);
	// The table index for a configured kind: values outside 0..4 are clamped into it.
	static int ClampKind(int kind);

	static NMat4 SimulationMatrix[KindCount];
	static NMat4 CorrectionMatrix[KindCount];
};
