#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "data/NLangSens.h"
#include "data/NLocMgr.h"
#include "input/NDefinedInput.h"

// One on-screen prompt naming the input that performs a control on the player's device. The text
// is rebuilt only when the control's best input or the language changes.
class NCachedControlString : public NLangSens
{
public:
	NCachedControlString() = default;
	~NCachedControlString() override = default;

	// The prompt, valid while this object lives; changed (when given) tells whether it was rebuilt.
	const NString* GetString(bool* changed);
	// Forgets the cached input so that the next GetString rebuilds the text.
	void OnLanguageChanged() override;

	NHashedString group = gEmptyStr;
	NHashedString control = gEmptyStr;
	bool brackets = false; // wrap a keyboard or mouse prompt in square brackets
	NString text;
	NDefinedInput cachedInput;
};
