#include "core/NTableSine.h"

#include <cmath>
#include <cstdint>

#include "core/NMathUtil.h"

float TableSine256(float angle)
{
	const float x = angle * 40.743664f;
	if (!std::isfinite(x))
		return 0.0f;
	// A float of magnitude 2^31 or more is a multiple of 256: it reads entry 0 exactly. Below that the
	// index fits 64 bits. Negative angles step down from the entry below (floor, not truncation), so
	// the interpolation stays between neighbouring entries; non-negative ones truncate as before.
	if (std::fabs(x) >= 2147483648.0f)
		return gSineTable256[0];
	const int64_t i = static_cast<int64_t>(std::floor(x));
	const float f = x - static_cast<float>(i);
	const int64_t a = ((i % 256) + 256) % 256;
	const int64_t b = (a + 1) % 256;
	return (1.0f - f) * gSineTable256[a] + f * gSineTable256[b];
}
