// The game's control groups and their default keyboard, game-controller and joystick inputs.
#include "app/TavrinGame.h"
#include "input/NControlConfig.h"
#include "input/NDefinedInput.h"

namespace
{

// The binding tables further down repeat these names as plain strings, and both sides are hashed
// on their own. A name changed here must change there too, since the compiler sees no link between
// them.
const char* const GameplayControls[] = {"MoveLeft", "MoveRight", "Enter",     "JumpDown", "CrouchOnly",
                                        "Jump",     "Interact",  "AltWeapon", "Bomb",     "Status"};
const char* const OverworldControls[] = {"MoveWest", "MoveEast", "MoveNorth", "MoveSouth"};

// Game-controller buttons.
enum : int32_t
{
	// These values go to Pad() unchanged as button indices, so they can't be renumbered. The gap
	// from 5 to 10 is buttons no default uses.
	PadA = 0,
	PadB = 1,
	PadX = 2,
	PadY = 3,
	PadBack = 4,
	PadUp = 11,
	PadDown = 12,
	PadLeft = 13,
	PadRight = 14,
};

// One default input of a control.
struct Binding
{
	// Borrowed pointer to a string literal; Bind hashes it on use.
	const char* Control;
	NDefinedInput Input;
};

// A scancode names a key by its position, not by the character a keyboard layout puts on it.
NDefinedInput Key(int32_t scancode)
{
	return NDefinedInput::Button(EBD_Keyboard, scancode);
}
NDefinedInput Pad(int32_t button)
{
	return NDefinedInput::Button(EBD_Xbox, button);
}
NDefinedInput Joy(int32_t button)
{
	return NDefinedInput::Button(EBD_Joystick, button);
}
// The sign of direction picks one half of the axis, so a single axis serves two opposite controls:
// EIA_XboxLSX at -1 is MoveLeft and at 1 is MoveRight.
NDefinedInput Axis(EInputAxis axis, float direction)
{
	return NDefinedInput::Axis(axis, direction);
}

// Adds the inputs one by one, so several rows with the same control become alternatives for it.
// The count must not exceed the array's length; zero adds nothing.
void Bind(NControlConfig* config, const char* group, const Binding* bindings, int count)
{
	const NHashedString groupName(group);
	for (int i = 0; i < count; ++i)
		config->AddInputForControl(groupName, NHashedString(bindings[i].Control), bindings[i].Input);
}

} // namespace

// Each group is registered before its controls, and the controls before the rule or the 2D set
// that refers to them.
void TavrinGame::CreateControls()
{
	NControlConfig* config = NControlConfig::GetInstance();
	const NHashedString gameplay("Gameplay");
	config->RegisterGroup(gameplay, true, true, false, false);
	for (const char* control : GameplayControls)
		config->RegisterControl(gameplay, NHashedString(control), false);
	const NHashedString overworld("Overworld");
	config->RegisterGroup(overworld, true, true, false, false);
	for (const char* control : OverworldControls)
		config->RegisterControl(overworld, NHashedString(control), false);
	NUtilVector<NHashedString> shared;
	shared.push(NHashedString("Jump"));
	shared.push(NHashedString("Enter"));
	config->RegisterMutualInputRule(gameplay, shared);
	// The four directions go by position: north, south, east, west, which is not the order of
	// OverworldControls. They share one type, so a swap would still compile.
	config->RegisterControl2D(overworld, NHashedString("MoveNorth"), NHashedString("MoveSouth"),
	                          NHashedString("MoveEast"), NHashedString("MoveWest"));
	NBaseGame::CreateControls();
}

// Needs the groups from CreateControls, because inputs for an unregistered group are dropped.
void TavrinGame::SetUpDefaultControlBindings()
{
	NBaseGame::SetUpDefaultControlBindings();
	NControlConfig* config = NControlConfig::GetInstance();

	const Binding gameplayKeys[] = {
	    {"MoveLeft", Key(80)},  {"MoveLeft", Key(92)},  {"MoveLeft", Key(4)},     {"MoveRight", Key(79)},
	    {"MoveRight", Key(94)}, {"MoveRight", Key(7)},  {"JumpDown", Key(81)},    {"JumpDown", Key(90)},
	    {"JumpDown", Key(22)},  {"CrouchOnly", Key(6)}, {"CrouchOnly", Key(224)}, {"Jump", Key(27)},
	    {"Jump", Key(29)},      {"Jump", Key(44)},      {"Interact", Key(8)},     {"Enter", Key(82)},
	    {"Enter", Key(96)},     {"Enter", Key(26)},     {"Status", Key(43)},      {"Bomb", Key(20)},
	    {"AltWeapon", Key(6)},
	};
	// On the Y axis 1 is down and -1 is up, hence JumpDown at 1 and Enter at -1. Either trigger
	// alone gives CrouchOnly.
	const Binding gameplayPad[] = {
	    {"MoveLeft", Axis(EIA_XboxLSX, -1.0f)},
	    {"MoveLeft", Pad(PadLeft)},
	    {"MoveRight", Axis(EIA_XboxLSX, 1.0f)},
	    {"MoveRight", Pad(PadRight)},
	    {"JumpDown", Axis(EIA_XboxLSY, 1.0f)},
	    {"JumpDown", Pad(PadDown)},
	    {"CrouchOnly", Axis(EIA_XboxLT, 1.0f)},
	    {"CrouchOnly", Axis(EIA_XboxRT, 1.0f)},
	    {"Jump", Pad(PadA)},
	    {"Interact", Pad(PadX)},
	    {"Enter", Axis(EIA_XboxLSY, -1.0f)},
	    {"Enter", Pad(PadUp)},
	    {"Status", Pad(PadBack)},
	    {"Bomb", Pad(PadB)},
	    {"AltWeapon", Pad(PadY)},
	};
	// Button numbers don't carry over from the controller table: Jump is 1 here but 0 there.
	const Binding gameplayJoy[] = {
	    {"MoveLeft", Axis(EIA_JoyPOVHatX, -1.0f)},
	    {"MoveLeft", Axis(EIA_JoyPosX, -1.0f)},
	    {"MoveRight", Axis(EIA_JoyPOVHatX, 1.0f)},
	    {"MoveRight", Axis(EIA_JoyPosX, 1.0f)},
	    {"JumpDown", Axis(EIA_JoyPOVHatY, 1.0f)},
	    {"JumpDown", Axis(EIA_JoyPosY, 1.0f)},
	    {"CrouchOnly", Joy(6)},
	    {"CrouchOnly", Joy(7)},
	    {"Jump", Joy(1)},
	    {"Interact", Joy(0)},
	    {"Enter", Axis(EIA_JoyPOVHatY, -1.0f)},
	    {"Enter", Axis(EIA_JoyPosY, -1.0f)},
	    {"Status", Joy(8)},
	    {"Bomb", Joy(2)},
	    {"AltWeapon", Joy(3)},
	};
	// The sizeof division works only on a real array, here giving 21; on a pointer it would give a
	// wrong count.
	Bind(config, "Gameplay", gameplayKeys, sizeof(gameplayKeys) / sizeof(gameplayKeys[0]));
	Bind(config, "Gameplay", gameplayPad, sizeof(gameplayPad) / sizeof(gameplayPad[0]));
	Bind(config, "Gameplay", gameplayJoy, sizeof(gameplayJoy) / sizeof(gameplayJoy[0]));

	// The same twelve keys as MoveLeft, MoveRight, JumpDown and Enter in the gameplay table; the
	// separate group keeps the two uses apart.
	const Binding overworldKeys[] = {
	    {"MoveWest", Key(80)},  {"MoveWest", Key(92)},  {"MoveWest", Key(4)},   {"MoveEast", Key(79)},
	    {"MoveEast", Key(94)},  {"MoveEast", Key(7)},   {"MoveSouth", Key(81)}, {"MoveSouth", Key(90)},
	    {"MoveSouth", Key(22)}, {"MoveNorth", Key(82)}, {"MoveNorth", Key(96)}, {"MoveNorth", Key(26)},
	};
	const Binding overworldPad[] = {
	    {"MoveWest", Axis(EIA_XboxLSX, -1.0f)},
	    {"MoveEast", Axis(EIA_XboxLSX, 1.0f)},
	    {"MoveSouth", Axis(EIA_XboxLSY, 1.0f)},
	    {"MoveNorth", Axis(EIA_XboxLSY, -1.0f)},
	    {"MoveWest", Pad(PadLeft)},
	    {"MoveEast", Pad(PadRight)},
	    {"MoveSouth", Pad(PadDown)},
	    {"MoveNorth", Pad(PadUp)},
	};
	const Binding overworldJoy[] = {
	    {"MoveWest", Axis(EIA_JoyPOVHatX, -1.0f)},  {"MoveWest", Axis(EIA_JoyPosX, -1.0f)},
	    {"MoveEast", Axis(EIA_JoyPOVHatX, 1.0f)},   {"MoveEast", Axis(EIA_JoyPosX, 1.0f)},
	    {"MoveSouth", Axis(EIA_JoyPOVHatY, 1.0f)},  {"MoveSouth", Axis(EIA_JoyPosY, 1.0f)},
	    {"MoveNorth", Axis(EIA_JoyPOVHatY, -1.0f)}, {"MoveNorth", Axis(EIA_JoyPosY, -1.0f)},
	};
	Bind(config, "Overworld", overworldKeys, sizeof(overworldKeys) / sizeof(overworldKeys[0]));
	Bind(config, "Overworld", overworldPad, sizeof(overworldPad) / sizeof(overworldPad[0]));
	Bind(config, "Overworld", overworldJoy, sizeof(overworldJoy) / sizeof(overworldJoy[0]));

	// Quick save and quick load: "GameUtil" is registered nowhere, so these two are dropped.
	const Binding util[] = {{"QuickSave", Key(62)}, {"QuickLoad", Key(65)}};
	// The count is written out, so it must follow the number of rows in util.
	Bind(config, "GameUtil", util, 2);
}
