#pragma once

// gSineTable256 (core/NMathUtil.h) read at angle radians with linear interpolation to the next entry
// (indices modulo 256): the camera shake's, the lifetime flicker's and the loot scatter's sine. Any
// finite angle wraps into the table (negative ones too, through a 64-bit index); a NaN or infinite
// angle reads 0.
float TableSine256(float angle);
