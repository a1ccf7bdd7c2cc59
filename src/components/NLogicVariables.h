#pragma once

#include "core/NHandle.h"
#include "core/NString.h"

class GenericData;

// The logic's built-in variables, measured on self (the hook the logic core asks for them):
// "playerxprox", "playeryprox", "playerxdiff", "playerydiff" (Float, self's position against the
// player's), "disttowall" (Float, 0 to 256 along the facing to the first blocking hit), "playeraware"
// (Bool, a sweep of 128 along the facing first hits the player), "footspeed" (Float, the physics'
// movement speed), "facingx" and "facingy" (Float, the facing vector). out is left untouched when a
// component a variable needs is missing, and for any other name. Main thread only.
void MeasureBuiltInVariable(NHandle self, NHandle other, const NString& name, GenericData& out);
