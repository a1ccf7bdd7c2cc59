/*
 * Registers the engine's control groups, fills in their default inputs and moves the user's
 * bindings to and from disk. Groups, controls and bindings go into the NControlConfig singleton by
 * name, so the strings in CreateControls and SetUpDefaultControlBindings must agree. Loading and
 * saving both take their file from GetControlBindingsPath; when it fails, loading falls back to
 * the defaults and saving does nothing.
 */
#include "input/NEngineControls.h"

#include "core/NCore.h"
#include "core/NLog.h"
#include "core/NPrefPath.h"
#include "data/NDefFile.h"
#include "input/NControlConfig.h"
#include "input/NInputTranslator.h"

namespace
{

NDefinedInput Key(int n)
{
	return NDefinedInput::Button(EBD_Keyboard, n);
}
NDefinedInput MB(int n)
{
	return NDefinedInput::Button(EBD_Mouse, n);
}
NDefinedInput JB(int n)
{
	return NDefinedInput::Button(EBD_Joystick, n);
}
NDefinedInput XB(int n)
{
	return NDefinedInput::Button(EBD_Xbox, n);
}
// The sign of the speed picks the half of the axis, so code 35 with 1.0 and with -1.0 are two
// different inputs.
NDefinedInput AxisPlus(int code)
{
	return NDefinedInput::Axis(static_cast<EInputAxis>(code), 1.0f);
}
NDefinedInput AxisMinus(int code)
{
	return NDefinedInput::Axis(static_cast<EInputAxis>(code), -1.0f);
}

// Adds the inputs in list order and removes nothing, so a second run hands the config the same
// inputs again.
void Bind(const char* group, const char* control, std::initializer_list<NDefinedInput> inputs)
{
	NControlConfig* config = NControlConfig::GetInstance();
	const NHashedString g(group, false);
	const NHashedString c(control, false);
	for (const NDefinedInput& input : inputs)
		config->AddInputForControl(g, c, input);
}

} // namespace

void NEngineControls::CreateControls()
{
	NLog("CreateControls");
	NControlConfig* config = NControlConfig::GetInstance();
	// The four flags are positional: blocked, rebindable, engine, hidden. Only General is blocked
	// here and only Utility is rebindable.
	auto group = [config](const char* name, bool blocked, bool rebindable, bool engine, bool hidden)
	{ config->RegisterGroup(NHashedString(name, false), blocked, rebindable, engine, hidden); };
	auto control = [config](const char* groupName, const char* name, bool hidden)
	{ config->RegisterControl(NHashedString(groupName, false), NHashedString(name, false), hidden); };

	group("General", true, false, true, false);
	control("General", "Pause", false);

	group("Utility", false, true, true, false);
	control("Utility", "OpenConsole", false);
	control("Utility", "DeviceRecognition", true);

	group("Menus", false, false, true, false);
	for (const char* name : {"NavUp", "NavDown", "NavLeft", "NavRight", "NavNext", "Accept", "Cancel", "Click",
	                         "PrevTab", "NextTab", "PageUp", "PageDown"})
		control("Menus", name, false);

	group("VisOnly", false, false, true, true);
	control("VisOnly", "PressStart", true);

	group("GameTimeSubs", false, false, false, true);
	control("GameTimeSubs", "Accept", true);
	control("GameTimeSubs", "Cancel", true);
	control("GameTimeSubs", "Click", true);
}

void NEngineControls::SetUpDefaultControlBindings()
{
	NLog("SetUpDefaultControlBindings");

	// Every analog axis counts as using its device family, so moving any of them updates the
	// primary device family even when no visible control reads it.
	const int recognised[] = {1, 2, 34, 35, 36, 37, 4, 5, 11, 12, 18, 19, 7, 8, 14, 15, 21, 22, 32, 33};
	// Both halves are bound because one input covers a single sign: 20 codes give 40 inputs.
	for (int code : recognised)
		Bind("Utility", "DeviceRecognition", {AxisPlus(code), AxisMinus(code)});

	Bind("General", "Pause", {Key(41), XB(6), JB(9)});
	Bind("Utility", "OpenConsole", {Key(53), Key(148)});
	// Opposite directions take opposite halves of the same axes: up has the minus half of 35, 33
	// and 5, down the plus half.
	Bind("Menus", "NavUp", {Key(26), Key(82), Key(96), XB(11), AxisMinus(35), AxisMinus(33), AxisMinus(5)});
	Bind("Menus", "NavDown", {Key(22), Key(81), Key(90), XB(12), AxisPlus(35), AxisPlus(33), AxisPlus(5)});
	Bind("Menus", "NavLeft", {Key(4), Key(80), Key(92), XB(13), AxisMinus(34), AxisMinus(32), AxisMinus(4)});
	Bind("Menus", "NavRight", {Key(7), Key(79), Key(94), XB(14), AxisPlus(34), AxisPlus(32), AxisPlus(4)});
	Bind("Menus", "NavNext", {Key(43)});
	Bind("Menus", "Accept", {Key(40), Key(88), XB(0), XB(6), JB(1), JB(9)});
	Bind("Menus", "PrevTab", {Key(20), XB(9), JB(4)});
	Bind("Menus", "NextTab", {Key(8), XB(10), JB(5)});
	Bind("Menus", "PageUp", {Key(75), AxisPlus(38), JB(6)});
	Bind("Menus", "PageDown", {Key(78), AxisPlus(39), JB(7)});
	Bind("VisOnly", "PressStart", {Key(40), XB(0), JB(1)});
	Bind("Menus", "Cancel", {Key(41), XB(1), JB(2)});
	Bind("Menus", "Click", {MB(0), MB(1), MB(2)});
	// These three lists repeat those of the same controls in Menus; a change there does not reach
	// this group.
	Bind("GameTimeSubs", "Accept", {Key(40), Key(88), XB(0), XB(6), JB(1), JB(9)});
	Bind("GameTimeSubs", "Cancel", {Key(41), XB(1), JB(2)});
	Bind("GameTimeSubs", "Click", {MB(0), MB(1), MB(2)});
}

const char* NEngineControls::GetControlBindingsFileName()
{
	return "ControlBindings.bnd";
}

bool NEngineControls::GetControlBindingsPath(std::string& out)
{
	// Cleared first, so a false return leaves an empty path.
	out.clear();
	NCore* core = NCore::GetInstance();
	if (core == nullptr)
		return false;
	std::string folder;
	if (!GetPrefPath(core->GetLocalAppDataPathName(), folder))
		return false;
	// No separator is added, so the folder and the config folder name must each end with their
	// own.
	folder += core->GetConfigFolderName();
	CreateFolder(folder.c_str());
	std::string path = folder + GetControlBindingsFileName();
	// A path of 259 characters passes and one of 260 fails.
	if (path.size() > 259)
		return false;
	out = path;
	return true;
}

void NEngineControls::LoadControlBindings()
{
	// Translations come first, so the translator is filled before the config takes bindings from
	// the defaults or the file.
	NDefFile definitions;
	definitions.LoadCooked("DeviceTranslations_Qesk.ndd");
	NInputTranslator::GetInstance()->LoadTranslationsFromDefinition(definitions);
	std::string path;
	if (!GetControlBindingsPath(path))
	{
		// Without a per-user folder the defaults still apply; nothing is written.
		NControlConfig::GetInstance()->ResetToDefaults();
		return;
	}
	NControlConfig::GetInstance()->LoadControlFile(path.c_str());
}

void NEngineControls::SaveControlBindings()
{
	std::string path;
	if (GetControlBindingsPath(path))
		NControlConfig::GetInstance()->SaveControlFile(path.c_str());
}
