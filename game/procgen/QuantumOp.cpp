/*
 * Ranks queued ops for sorting; each tied comparison consumes a draw, shifting what rng yields
 * afterwards.
 */
#include "procgen/QuantumOp.h"

#include "core/NMersenne.h"

int QuantumOp::CompareQuantumOps(const QuantumOp* a, const QuantumOp* b, void* rng)
{
	if (a->priority > b->priority)
		return -1;
	if (a->priority < b->priority)
		return 1;
	return static_cast<NMersenne*>(rng)->GetRand_1Exc() < 0.5f ? -1 : 1;
}
