/*
 * Lists the joysticks that SDL reports and opens one of them as the selected device.
 * InitInputDevices must fill the list first, because selection by position, name or GUID text
 * searches it and ends in CreateAvailableEnumedJoystick. That method opens a game controller
 * handle when the record has a controller slot and a plain joystick handle otherwise. The getters
 * read the selected record, and TryCachingRestingAxes takes the rest position of a newly opened
 * plain joystick.
 */
#include "input/NInputHandler.h"

#include <cstdio>

#include "core/NAscii.h"
#include "core/NLog.h"

NDelegate<NString, NHashedString> AvailableEnumedJoystick::dProductNameOverride;

// The override is asked only when the record has a product key and a function is bound; otherwise
// the name SDL reported is returned.
NString AvailableEnumedJoystick::GetProductName() const
{
	if (productKey != gNullStr && dProductNameOverride.Functions.Count > 0)
		return dProductNameOverride(productKey);
	return NString(name.getString());
}

bool NInputHandler::InitInputDevices(SDL_Window*, void*, bool relativeMouse, bool)
{
	NLog("InitInputDevices");
	if (relativeMouse)
	{
		SDL_SetRelativeMouseMode(SDL_TRUE);
		SDL_ShowCursor(0);
	}
	else
	{
		SDL_SetRelativeMouseMode(SDL_FALSE);
		SDL_ShowCursor(1);
	}
	// The selection is an index into the list replaced below, so it is dropped before the new
	// enumeration.
	SelectedJoystick = -1;
	NLog("Enumerate joysticks");
	Joysticks = EnumJoysticks();
	return true;
}

JoystickEnumResult NInputHandler::EnumJoysticks()
{
	NLog("EnumJoysticks");
	// Slots are handed out afresh from 0 on each enumeration; without this a second pass would
	// soon run out of them.
	NextControllerSlot = 0;
	JoystickEnumResult result;
	const int count = SDL_NumJoysticks();
	for (int i = 0; i < count; ++i)
	{
		SDL_Joystick* joystick = SDL_JoystickOpen(i);
		if (joystick == nullptr)
			continue;
		const SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick);
		AvailableEnumedJoystick record;
		// A first choice from SDL's own classification; ConfigureDeviceFromGUID may replace it for
		// vendors it knows.
		record.glyphSet = NHashedString(SDL_IsGameController(i) == SDL_TRUE ? "xbox" : "gen", false);
		record.name = NHashedString(SDL_JoystickName(joystick), false);
		// If devices 0 and 2 open but 1 does not, device 2 gets list position 1 and keeps
		// deviceIndex 2.
		record.deviceIndex = i;
		ConfigureDeviceFromGUID(guid.data, record);
		result.push(record);
		// The handle served only to read the GUID and the name; selecting the device opens it
		// again.
		SDL_JoystickClose(joystick);
	}
	return result;
}

void NInputHandler::ConfigureDeviceFromGUID(const uint8_t* guid, AvailableEnumedJoystick& record)
{
	// Both ids are stored low byte first: bytes 5E 04 give 0x5E | 0x0400 = 0x045E.
	const uint16_t vendor = static_cast<uint16_t>(guid[4] | (guid[5] << 8));
	const uint16_t product = static_cast<uint16_t>(guid[8] | (guid[9] << 8));
	record.identifier.vid = vendor;
	record.identifier.pid = product;

	static const NHashedString xbox("xbox", false);
	static const NHashedString ps("ps", false);
	if (vendor == 0x045E || (vendor == 0 && product == 0))
	{
		// A device with neither id is filed under this vendor too, so its GUID text starts with
		// 045e0000 and it takes the XboxUnk key.
		record.identifier.vid = 0x045E;
		const char* key = nullptr;
		switch (product)
		{
		case 0x028E:
		case 0x028F:
			key = "Xbox360";
			break;
		case 0x02D1:
		case 0x02DD:
		case 0x02E3:
			key = "XboxOne";
			break;
		case 0x0000:
			key = "XboxUnk";
			break;
		default:
			break;
		}
		// A product of this vendor outside the switch gets no key and no slot, so it is later
		// opened as a plain joystick.
		if (key != nullptr)
		{
			record.glyphSet = xbox;
			record.productKey = NHashedString(key, false);
			record.controllerSlot = GetNextAvailableXInputIndex();
		}
	}
	else if (vendor == 0x054C)
	{
		record.glyphSet = ps;
		if (product == 0x0268)
			record.productKey = NHashedString("DualShock3", false);
		else if (product == 0x05C4)
			record.productKey = NHashedString("DualShock4", false);
	}

	char text[32];
	// Product 0x028E in slot 0 gives "045e028e_00"; a device without a slot ends in "_ff". Two
	// equal pads thus differ by slot while slots last.
	const unsigned slot = record.controllerSlot < 0 ? 0xFFu : static_cast<unsigned>(record.controllerSlot);
	std::snprintf(text, sizeof(text), "%04x%04x_%02x", record.identifier.vid, record.identifier.pid, slot);
	record.guidText = NHashedString(text, false);
}

// Gives out 0, 1, 2 and 3, then -1, so a fifth matching pad is handled as a plain joystick.
int32_t NInputHandler::GetNextAvailableXInputIndex()
{
	if (NextControllerSlot > 3)
		return -1;
	if (NextControllerSlot < 0)
		NextControllerSlot = 0;
	return NextControllerSlot++;
}

void NInputHandler::CreateAvailableEnumedJoystick(SDL_Window*, int index)
{
	// An index outside the list means no device: the current one is closed and deselected.
	if (index < 0 || static_cast<uint32_t>(index) >= Joysticks.Count)
	{
		UnassignJoystick();
		return;
	}
	SelectedJoystick = index;
	const AvailableEnumedJoystick& record = Joysticks.Data[index];
	// The record keeps the SDL device index it was enumerated under; its list position can differ
	// when a device could not be opened during enumeration. Any open handle, of either kind, is
	// closed first so that a re-selection never leaks the previous one.
	if (sGameController != nullptr)
	{
		SDL_GameControllerClose(sGameController);
		sGameController = nullptr;
	}
	if (sJoystick != nullptr)
	{
		SDL_JoystickClose(sJoystick);
		sJoystick = nullptr;
	}
	if (record.controllerSlot < 0)
	{
		sJoystick = SDL_JoystickOpen(record.deviceIndex);
		ControllerSlot = -1;
		// Only plain joysticks need a measured rest position; the flag asks TryCachingRestingAxes
		// for one capture.
		bRestingAxesPending = true;
	}
	else
	{
		sGameController = SDL_GameControllerOpen(record.deviceIndex);
		ControllerSlot = record.controllerSlot;
	}
}

// Takes the first record; an empty list leaves the present selection as it is.
void NInputHandler::SelectPreferredJoystick(SDL_Window* window)
{
	if (Joysticks.Count > 0)
		CreateAvailableEnumedJoystick(window, 0);
}

// Sets notFound only on a failed search and never clears it, so the caller must start it at false.
// Empty text returns early and leaves it alone.
void NInputHandler::SelectJoystickByGUID(SDL_Window* window, const char* guidText, bool& notFound)
{
	if (guidText == nullptr || guidText[0] == 0)
		return;
	for (uint32_t i = 0; i < Joysticks.Count; ++i)
	{
		const char* text = Joysticks.Data[i].guidText.getString();
		if (text != nullptr && NAsciiEqualNoCase(text, guidText))
		{
			CreateAvailableEnumedJoystick(window, static_cast<int>(i));
			return;
		}
	}
	notFound = true;
}

// With several devices of one name the first in the list wins; without a match nothing changes.
void NInputHandler::SelectJoystickByName(SDL_Window* window, const char* name)
{
	if (name == nullptr || name[0] == 0)
		return;
	for (uint32_t i = 0; i < Joysticks.Count; ++i)
	{
		const char* text = Joysticks.Data[i].name.getString();
		if (text != nullptr && NAsciiEqualNoCase(text, name))
		{
			CreateAvailableEnumedJoystick(window, static_cast<int>(i));
			return;
		}
	}
}

void NInputHandler::UnassignJoystick()
{
	SelectedJoystick = -1;
	// A slot of -1 also makes updateRumble return at once.
	ControllerSlot = -1;
	if (sJoystick != nullptr)
	{
		SDL_JoystickClose(sJoystick);
		sJoystick = nullptr;
	}
	if (sGameController != nullptr)
	{
		SDL_GameControllerClose(sGameController);
		sGameController = nullptr;
	}
}

NString NInputHandler::GetSelectedJoystickName() const
{
	const AvailableEnumedJoystick* record = GetSelectedRecord();
	if (record == nullptr)
		return NString();
	return record->GetProductName();
}

NHashedString NInputHandler::GetSelectedJoystickGUID() const
{
	const AvailableEnumedJoystick* record = GetSelectedRecord();
	return record != nullptr ? record->guidText : gNullStr;
}

NDeviceIdentifier NInputHandler::GetSelectedJoystickID() const
{
	const AvailableEnumedJoystick* record = GetSelectedRecord();
	return record != nullptr ? record->identifier : NDeviceIdentifier();
}

// Runs once per opened plain joystick and takes CurrentState as it stands, so the device must have
// been polled before this call.
void NInputHandler::TryCachingRestingAxes()
{
	if (!bRestingAxesPending)
		return;
	bRestingAxesPending = false;
	RestingState = CurrentState;
	// An axis that rests near one end of its travel (a trigger) is recorded there, not at the centre.
	for (uint32_t i = 0; i < RestingState.JoyAxes.Count; ++i)
	{
		const int v = RestingState.JoyAxes.Data[i];
		// 20000 becomes 32767, 16384 and -16384 become 0, and -20000 becomes -32768.
		// GetAnyChangedInput measures travel from these values, so a trigger resting at -32768
		// registers only above -16384.
		if (v > 16384)
			RestingState.JoyAxes.Data[i] = 32767;
		else if (v >= -16384)
			RestingState.JoyAxes.Data[i] = 0;
		else
			RestingState.JoyAxes.Data[i] = -32768;
	}
}
