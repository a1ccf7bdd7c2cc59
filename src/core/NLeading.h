#pragma once

#include "core/NVector.h"

// Solves a t^2 + b t + c = 0. Both roots are 0 first; false (roots left 0) when the discriminant is
// negative or NaN or a is 0. Otherwise r1 = (sqrt(d) - b) / 2a and r2 = (-b - sqrt(d)) / 2a.
bool QuadraticFormula(float a, float b, float c, float& r1, float& r2);

// Launch velocities that meet a moving target.
class NLeading
{
public:
	// A velocity of magnitude speed from `from` that meets the target moving at targetVelocity; aims
	// at the target's present position when it cannot be reached. velocity does not affect the result.
	// A zero aim gives (0, 0).
	static NVec2 Lead(const NVec2& from, const NVec2& velocity, const NVec2& target, const NVec2& targetVelocity,
	                  float speed);
	// A throw under gravity (vertical acceleration, same axis sense as the positions) with vertical
	// launch speed verticalSpeed: (horizontal speed, verticalSpeed), the horizontal speed chosen to arrive
	// with the target and never larger in magnitude than velocity's. velocity.x is kept when the target's
	// height is never reached.
	static NVec2 LeadWithGravity(const NVec2& from, const NVec2& velocity, const NVec2& target,
	                             const NVec2& targetVelocity, float gravity, float verticalSpeed);
};
