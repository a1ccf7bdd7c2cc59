/*
 * Each aiming function writes the moment when shot and target meet as a quadratic in time, takes
 * the larger root and derives a velocity from it. Without a positive root, Lead aims at the
 * present position and LeadWithGravity keeps the given horizontal speed.
 */
#include "core/NLeading.h"

#include <cmath>

namespace
{
typedef long double ld;
}

bool QuadraticFormula(float a, float b, float c, float& r1, float& r2)
{
	r1 = 0.0f;
	r2 = 0.0f;
	const ld d = static_cast<ld>(b) * b - 4.0L * a * c;
	// Negated tests, so that NaN, which fails both comparisons, also ends here.
	if (!(d >= 0.0L) || !(std::fabs(a) > 0.0f))
		return false;
	const ld s = std::sqrt(d);
	r1 = static_cast<float>((s - b) / (2.0L * a));
	r2 = static_cast<float>((-static_cast<ld>(b) - s) / (2.0L * a));
	return true;
}

NVec2 NLeading::Lead(const NVec2& from, const NVec2& /*velocity*/, const NVec2& target, const NVec2& targetVelocity,
                     float speed)
{
	const NVec2 offset = target - from;
	// Squares |offset + targetVelocity * t| = speed * t. Offset (40, 0), target velocity (0, 3)
	// and speed 5 give a = -16, b = 0, c = 1600, hence t = 10, aim (40, 30) and result (4, 3).
	const float a =
	    static_cast<float>(static_cast<ld>(targetVelocity.dot(targetVelocity)) - static_cast<ld>(speed) * speed);
	const float b = static_cast<float>(2.0L * (static_cast<ld>(target.dot(targetVelocity)) - from.dot(targetVelocity)));
	const float c = offset.dot(offset);
	float r1;
	float r2;
	NVec2 aim = offset;
	if (QuadraticFormula(a, b, c, r1, r2))
	{
		const float t = r1 > r2 ? r1 : r2;
		if (t > 0.0f)
			aim = target + targetVelocity * t - from;
	}
	const ld scale =
	    static_cast<ld>(speed) * SafeInverseLength(static_cast<ld>(aim.x) * aim.x + static_cast<ld>(aim.y) * aim.y);
	return NVec2(static_cast<float>(aim.x * scale), static_cast<float>(aim.y * scale));
}

NVec2 NLeading::LeadWithGravity(const NVec2& from, const NVec2& velocity, const NVec2& target,
                                const NVec2& targetVelocity, float gravity, float verticalSpeed)
{
	NVec2 result(velocity.x, verticalSpeed);
	const float limit = std::fabs(velocity.x);
	float r1;
	float r2;
	if (!QuadraticFormula(0.5f * gravity, verticalSpeed - targetVelocity.y, from.y - target.y, r1, r2))
		return result;
	// The later crossing of the target's height counts: gravity 10, vertical speed -20 and equal
	// heights give roots 4 and 0, so a resting target 20 away needs x = 5.
	const float t = r1 > r2 ? r1 : r2;
	if (t > 0.0f)
	{
		float x = static_cast<float>((static_cast<ld>(target.x) - from.x) / t + targetVelocity.x);
		if (x < -limit)
			x = -limit;
		else if (x > limit)
			x = limit;
		result.x = x;
	}
	return result;
}
