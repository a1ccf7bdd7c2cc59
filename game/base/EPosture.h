#pragma once

#include <cstdint>

// The vertical intent of an entity: none, down (crouching) or up. The int Posture of CrouchComponent
// holds the same values.
enum EPosture : int32_t
{
	EPosture_None = 0,
	EPosture_Down = 1,
	EPosture_Up = 2,
};
