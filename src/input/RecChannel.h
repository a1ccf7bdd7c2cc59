#pragma once

#include <cstdint>

// One recorded control: a control of a control group, by index into the control configuration.
struct RecChannel
{
	int32_t group = -1;
	int32_t control = -1;
	float delta = 0.0f; // change of the control's value in this step (recording)
	float value = 0.0f; // current value when recording, value to impose when playing
	int32_t cursor = 0; // playback: index of the last event applied to this channel
};
