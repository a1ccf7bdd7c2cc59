#pragma once

#include "core/NUtilVector.h"
#include "input/NDefinedInput.h"

// The input side of one named control: the bound inputs and the list actually read.
class NInputControl
{
public:
	// The sum of the translated inputs' values on the handler's current (previous false) or
	// previous state. Clears, then sets active and mouseDriven; when reading the current state, an
	// input that changed while nonzero stamps changeTime with now and sets device to its family.
	float GetState(bool previous, bool& active, bool& mouseDriven, EHighLevelDevice& device, float now);
	// Raw value now minus raw value in the previous poll.
	float GetDelta();
	// The device family's input that changed last (earliest in the list on ties); the first input
	// when none belongs to the family; an input of kind EIT_None when the list is empty.
	NDefinedInput GetBestInput(EHighLevelDevice device) const;

	NUtilVector<NDefinedInput> boundInputs;      // as bound, in layout terms
	NUtilVector<NDefinedInput> translatedInputs; // bound inputs through the device translations
};
