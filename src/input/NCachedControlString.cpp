/*
 * Builds the on-screen prompt for a control and keeps it until the best input changes. GetString
 * compares the current best input with the cached one and calls GetStringForControl only when they
 * differ.
 */
#include "input/NCachedControlString.h"

#include "input/NControlConfig.h"
#include "input/NInputHost.h"

NString NControlConfig::GetStringForControl(bool& isPad, NHashedString group, NHashedString control)
{
	static const NHashedString inputTable("Input", false);
	NInputControl* inputs = GetControl(group, control);
	// isPad keeps the caller's value here, so callers set it beforehand.
	if (inputs == nullptr)
		return NString();
	EHighLevelDevice device = primaryDevice;
	// A demo-mode device above 0 replaces the primary device for this text.
	const int demoDevice = NInputHost::CallDemoModeDevice();
	if (demoDevice > 0)
		device = static_cast<EHighLevelDevice>(demoDevice);
	const NDefinedInput best = inputs->GetBestInput(device);
	NHashedString section;
	NHashedString key;
	best.GetDisplayString(section, key, isPad);
	return NLocMgr::GetInstance()->GetString(inputTable, section, key);
}

const NString* NCachedControlString::GetString(bool* changed)
{
	if (changed != nullptr)
		*changed = false;
	const NDefinedInput best = NControlConfig::GetInstance()->GetBestInputForControl(group, control);
	if (best == cachedInput)
		return &text;
	cachedInput = best;
	if (changed != nullptr)
		*changed = true;
	bool isPad = false;
	text = NControlConfig::GetInstance()->GetStringForControl(isPad, group, control);
	if (isPad)
		text = NString::ResolveMarkup(text);
	else if (brackets)
		text = NString("[") + text + "]";
	return &text;
}

void NCachedControlString::OnLanguageChanged()
{
	// Clearing the cached input makes the next comparison with a bound input fail, which rebuilds
	// the text.
	cachedInput.type = EIT_None;
	cachedInput.input = 0;
	cachedInput.index = 0;
	cachedInput.changeTime = 0.0f;
}
