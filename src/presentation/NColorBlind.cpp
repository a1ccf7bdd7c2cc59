#include "presentation/NColorBlind.h"

#include <algorithm>
#include <cmath>

namespace
{

NMat4 Identity()
{
	return NMat4(NVec4(1, 0, 0, 0), NVec4(0, 1, 0, 0), NVec4(0, 0, 1, 0), NVec4(0, 0, 0, 1));
}

// A colour matrix in row form from its three colour rows; the fourth row passes w through.
NMat4 Rows(const NVec3& r0, const NVec3& r1, const NVec3& r2)
{
	return NMat4(NVec4(r0.x, r0.y, r0.z, 0), NVec4(r1.x, r1.y, r1.z, 0), NVec4(r2.x, r2.y, r2.z, 0), NVec4(0, 0, 0, 1));
}

NVec3 Row(const NMat4& m, int r)
{
	return NVec3(m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]);
}

} // namespace

NMat4 NColorBlind::SimulationMatrix[KindCount] = {Identity(), Identity(), Identity(), Identity(), Identity()};
NMat4 NColorBlind::CorrectionMatrix[KindCount] = {Identity(), Identity(), Identity(), Identity(), Identity()};

void NColorBlind::InitMatrices()
{
	SimulationMatrix[0] = Identity();
	SimulationMatrix[1] = Rows(NVec3(0.567f, 0.433f, 0), NVec3(0.558f, 0.442f, 0), NVec3(0, 0.242f, 0.758f));
	SimulationMatrix[2] = Rows(NVec3(0.625f, 0.375f, 0), NVec3(0.7f, 0.3f, 0), NVec3(0, 0.3f, 0.7f));
	SimulationMatrix[3] = Rows(NVec3(0.95f, 0.05f, 0), NVec3(0, 0.433f, 0.567f), NVec3(0, 0.475f, 0.525f));
	// Luma weights: every output component is the same grey.
	const NVec3 luma(0.299f, 0.587f, 0.114f);
	SimulationMatrix[4] = Rows(luma, luma, luma);

	for (int kind = 0; kind < 4; ++kind)
		CorrectionMatrix[kind] = CorrectFor(SimulationMatrix[kind]);
	// Nothing to tell apart without colour vision: no correction.
	CorrectionMatrix[4] = Identity();

	for (int kind = 0; kind < KindCount; ++kind)
	{
		SimulationMatrix[kind] = SimulationMatrix[kind].getTranspose();
		CorrectionMatrix[kind] = CorrectionMatrix[kind].getTranspose();
	}
}

NMat4 NColorBlind::CorrectFor(const NMat4& simulation)
{
	const NVec3 a0 = Row(simulation, 0), a1 = Row(simulation, 1), a2 = Row(simulation, 2);
	const float d01 = a0.dot(a1), d02 = a0.dot(a2), d12 = a1.dot(a2);
	// Each row's likeness to the other two: the row left out of the smallest sum is the colour
	// channel the viewer confuses least, and the correction folds the confused pair into it.
	const float sa = d01 + d02, sb = d01 + d12, sc = d02 + d12;
	if (sa < sb && sa < sc)
		return Rows(NVec3(0.72397095f, 0, 0.27602905f), NVec3(0, 1, 0), NVec3(0, 1, 0));
	if (sb < sa && sb < sc)
		return Rows(NVec3(0, 0, 1), NVec3(0.33747178f, 0.6625282f, 0), NVec3(0, 0, 1));
	if (sc < sa && sc < sb)
		return Rows(NVec3(1, 0, 0), NVec3(1, 0, 0), NVec3(0, 0.8373752f, 0.16262482f));
	return Identity();
}

void NColorBlind::NormalizeVector(NVec3& v)
{
	const float lo = std::min(v.x, std::min(v.y, v.z));
	const float hi = std::max(v.x, std::max(v.y, v.z));
	const float range = hi - lo;
	// Equal components have no spread to rescale by; the zero vector is the neutral answer.
	if (!(range > 0.0f) || !std::isfinite(range))
	{
		v = NVec3();
		return;
	}
	v = NVec3((v.x - lo) / range, (v.y - lo) / range, (v.z - lo) / range);
	// The rescaled components lie in 0..1 and one of them is 1, so the sum is at least 1.
	const float sum = v.x + v.y + v.z;
	v = v / sum;
}

int NColorBlind::ClampKind(int kind)
{
	return std::clamp(kind, 0, KindCount - 1);
}
