#pragma once

// The text-event receiver lives with the input devices, so that text fields below the application
// can receive text too.
#include "input/QeskTextInput.h"
