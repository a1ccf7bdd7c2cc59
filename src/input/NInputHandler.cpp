#include "input/NInputHandler.h"

#include <cstring>

NInputHandler* NInputHandler::Instance = nullptr;
SDL_Joystick* NInputHandler::sJoystick = nullptr;
SDL_GameController* NInputHandler::sGameController = nullptr;

uint32_t QeskMouseState::rgbButtons(int i) const
{
	// Engine button order is left, right, middle; SDL's mask is left, middle, right.
	if (i == 0)
		return buttons & 1u;
	if (i == 1)
		return buttons & 4u;
	if (i == 2)
		return buttons & 2u;
	if (i < 0 || i > 31)
		return 0;
	return buttons & (1u << i);
}

NInputHandler::NInputHandler()
{
	InitTransChars();
	SDL_AddEventWatch(&NInputHandler::LatchPress, this);
}

NInputHandler::~NInputHandler()
{
	SDL_DelEventWatch(&NInputHandler::LatchPress, this);
}

int SDLCALL NInputHandler::LatchPress(void* handler, SDL_Event* event)
{
	// Key and mouse events are queued by the thread that pumps SDL's events, the main thread, as
	// is poll; events of other kinds are not touched here.
	NInputHandler* self = static_cast<NInputHandler*>(handler);
	if (event->type == SDL_KEYDOWN)
	{
		// Auto-repeats come only while the key is held, which the keyboard state shows anyway; latched,
		// a repeat just before the release would hold the key one poll too long.
		const int code = static_cast<int>(event->key.keysym.scancode);
		if (event->key.repeat == 0 && code >= 0 && code < 256)
		{
			self->LatchedKeys[code] = 1;
			if (self->ReleasedKeys[code] != 0)
				self->RepressedKeys[code] = 1;
		}
	}
	else if (event->type == SDL_KEYUP)
	{
		const int code = static_cast<int>(event->key.keysym.scancode);
		if (code >= 0 && code < 256)
			self->ReleasedKeys[code] = 1;
	}
	else if (event->type == SDL_WINDOWEVENT &&
	         (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST || event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
	{
		// SDL lets go of every held key just before the window loses the keyboard, and may press the
		// held modifiers again when it comes back: neither is the player's. A release before a focus
		// change never pairs with a press after it.
		std::memset(self->ReleasedKeys, 0, sizeof(self->ReleasedKeys));
	}
	else if (event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP)
	{
		const int button = event->button.button;
		if (button >= 1 && button <= 32)
		{
			const uint32_t bit = 1u << (button - 1);
			if (event->type == SDL_MOUSEBUTTONUP)
				self->ReleasedButtons |= bit;
			else
			{
				self->LatchedButtons |= bit;
				if ((self->ReleasedButtons & bit) != 0)
					self->RepressedButtons |= bit;
			}
		}
	}
	return 1;
}

NInputHandler* NInputHandler::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NInputHandler();
	return Instance;
}

void NInputHandler::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NInputHandler::poll(float delta, EHighLevelDevice)
{
	FrameDelta = delta;
	InvFrameDelta = delta > 0.0f ? 1.0f / delta : 0.0f;

	PreviousState = CurrentState;

	// SDL's state shows only where keys and buttons stand now: a press and its release that both
	// arrived since the last poll would leave no trace. Such a press reads as held in this snapshot;
	// the state shows its release in the next one. A press that spans polls reads exactly as SDL's
	// state gives it.
	// A key or button the last snapshot showed held that was let go and pressed again since reads as
	// released in this snapshot and pressed in the next, whatever SDL's state is by then: one new press,
	// a poll late, as a poll between the release and the press would have read it. Every reader of
	// the snapshots (edges, ticks of any rate, bindings) then sees it as any other press.
	int x = 0;
	int y = 0;
	const uint32_t buttons = SDL_GetRelativeMouseState(&x, &y);
	const uint32_t releasedThenPressed = RepressedButtons & PreviousState.Mouse.buttons;
	CurrentState.Mouse.buttons = ((buttons | LatchedButtons | DeferredButtons) & ~releasedThenPressed);
	CurrentState.Mouse.x = x;
	CurrentState.Mouse.y = y;
	DeferredButtons = releasedThenPressed;
	// Held in the snapshot but up in SDL's state: a release that the next press pairs with.
	ReleasedButtons = CurrentState.Mouse.buttons & ~buttons;
	RepressedButtons = 0;
	LatchedButtons = 0;

	int numKeys = 0;
	const Uint8* keys = SDL_GetKeyboardState(&numKeys);
	std::memset(CurrentState.Keys, 0, sizeof(CurrentState.Keys));
	if (keys != nullptr)
		std::memcpy(CurrentState.Keys, keys, numKeys < 256 ? static_cast<size_t>(numKeys) : 256u);
	for (int i = 0; i < 256; ++i)
	{
		const bool down = CurrentState.Keys[i] != 0;
		const bool releasedThenPressedKey = RepressedKeys[i] != 0 && PreviousState.Keys[i] != 0;
		if (releasedThenPressedKey)
			CurrentState.Keys[i] = 0;
		else if (LatchedKeys[i] != 0 || DeferredKeys[i] != 0)
			CurrentState.Keys[i] = 1;
		DeferredKeys[i] = releasedThenPressedKey ? 1 : 0;
		ReleasedKeys[i] = CurrentState.Keys[i] != 0 && !down;
	}
	std::memset(LatchedKeys, 0, sizeof(LatchedKeys));
	std::memset(RepressedKeys, 0, sizeof(RepressedKeys));

	CompleteInputState& s = CurrentState;
	if (sJoystick != nullptr && ControllerSlot < 0)
	{
		const int numAxes = SDL_JoystickNumAxes(sJoystick);
		const int numButtons = SDL_JoystickNumButtons(sJoystick);
		const int numHats = SDL_JoystickNumHats(sJoystick);
		const int numBalls = SDL_JoystickNumBalls(sJoystick);
		s.JoyAxes.setSize(numAxes > 0 ? static_cast<uint32_t>(numAxes) : 0u);
		s.JoyButtons.setSize(numButtons > 0 ? static_cast<uint32_t>(numButtons) : 0u);
		s.JoyHats.setSize(numHats > 0 ? static_cast<uint32_t>(numHats) : 0u);
		s.JoyBalls.setSize(numBalls > 0 ? static_cast<uint32_t>(numBalls) : 0u);
		for (uint32_t i = 0; i < s.JoyAxes.Count; ++i)
			s.JoyAxes.Data[i] = SDL_JoystickGetAxis(sJoystick, static_cast<int>(i));
		for (uint32_t i = 0; i < s.JoyButtons.Count; ++i)
			s.JoyButtons.Data[i] = SDL_JoystickGetButton(sJoystick, static_cast<int>(i));
		for (uint32_t i = 0; i < s.JoyHats.Count; ++i)
			s.JoyHats.Data[i] = SDL_JoystickGetHat(sJoystick, static_cast<int>(i));
		for (uint32_t i = 0; i < s.JoyBalls.Count; ++i)
		{
			int dx = 0;
			int dy = 0;
			SDL_JoystickGetBall(sJoystick, static_cast<int>(i), &dx, &dy);
			s.JoyBalls.Data[i].dx = dx;
			s.JoyBalls.Data[i].dy = dy;
		}
	}
	else
	{
		s.JoyAxes.clear();
		s.JoyButtons.clear();
		s.JoyHats.clear();
		s.JoyBalls.clear();
	}

	if (ControllerSlot >= 0)
	{
		s.PadAxes.setSize(NumPadAxes);
		s.PadButtons.setSize(NumPadButtons);
		// With no handle SDL reports 0 for every axis and button.
		for (uint32_t i = 0; i < NumPadAxes; ++i)
			s.PadAxes.Data[i] = SDL_GameControllerGetAxis(sGameController, static_cast<SDL_GameControllerAxis>(i));
		for (uint32_t i = 0; i < NumPadButtons; ++i)
			s.PadButtons.Data[i] =
			    SDL_GameControllerGetButton(sGameController, static_cast<SDL_GameControllerButton>(i));
	}
	else
	{
		s.PadAxes.clear();
		s.PadButtons.clear();
	}

	const float countdown = s.RepeatCountdown - delta;
	s.RepeatCountdown = countdown > 0.0f ? countdown : 0.0f;
}

void NInputHandler::ModifyInput()
{
	const NDeviceIdentifier id = GetSelectedJoystickID();
	if (id.vid != 0x054C || id.pid != 0x05C4)
		return;
	// This pad reports its analog triggers as buttons 6 and 7 as well as axes 3 and 4; the axes rest
	// at the bottom of their travel whatever was sampled when the resting state was taken.
	NUtilVector<QeskJoyButtonState>& buttons = CurrentState.JoyButtons;
	for (uint32_t b = 6; b <= 7; ++b)
	{
		if (b < buttons.Count)
			buttons.Data[b] = 0;
	}
	NUtilVector<QeskJoyAxisState>& axes = RestingState.JoyAxes;
	for (uint32_t a = 3; a <= 4; ++a)
	{
		if (a < axes.Count)
			axes.Data[a] = -32768;
	}
}

bool NInputHandler::KeyPressed(uint8_t key) const
{
	return CurrentState.Keys[key] != 0 && PreviousState.Keys[key] == 0;
}

bool NInputHandler::KeyRepeats(uint8_t key, float firstDelay, float interval)
{
	CompleteInputState& state = CurrentState;
	if (state.Keys[key] == 0)
		return false;
	if (PreviousState.Keys[key] == 0)
	{
		state.RepeatKey = key;
		state.RepeatCountdown = firstDelay;
		return true;
	}
	if (state.RepeatKey == key && state.RepeatCountdown <= 0.0f)
	{
		state.RepeatCountdown = interval;
		return true;
	}
	return false;
}

uint8_t NInputHandler::GetTranslatedChar(uint8_t key, bool shift, bool capsLock) const
{
	return TranslatedChars[key][(shift ? 1 : 0) | (capsLock ? 2 : 0)];
}

void NInputHandler::InitTransChars()
{
	std::memset(TranslatedChars, 0, sizeof(TranslatedChars));
	auto set = [this](int code, char plain, char shifted)
	{
		// Caps lock changes letters only, so the caps columns repeat the plain and shifted ones.
		TranslatedChars[code][0] = static_cast<uint8_t>(plain);
		TranslatedChars[code][1] = static_cast<uint8_t>(shifted);
		TranslatedChars[code][2] = static_cast<uint8_t>(plain);
		TranslatedChars[code][3] = static_cast<uint8_t>(shifted);
	};
	// Letters: scancodes 4 (A) to 29 (Z); upper case when shift and caps lock differ.
	for (int i = 0; i < 26; ++i)
	{
		const int code = SDL_SCANCODE_A + i;
		const uint8_t lower = static_cast<uint8_t>('a' + i);
		const uint8_t upper = static_cast<uint8_t>('A' + i);
		TranslatedChars[code][0] = lower;
		TranslatedChars[code][1] = upper;
		TranslatedChars[code][2] = upper;
		TranslatedChars[code][3] = lower;
	}
	const char* digits = "1234567890";
	const char* digitsShifted = "!@#$%^&*()";
	for (int i = 0; i < 10; ++i)
		set(SDL_SCANCODE_1 + i, digits[i], digitsShifted[i]);
	set(SDL_SCANCODE_SPACE, ' ', ' ');
	set(SDL_SCANCODE_MINUS, '-', '_');
	set(SDL_SCANCODE_EQUALS, '=', '+');
	set(SDL_SCANCODE_LEFTBRACKET, '[', '{');
	set(SDL_SCANCODE_RIGHTBRACKET, ']', '}');
	set(SDL_SCANCODE_BACKSLASH, '\\', '|');
	set(SDL_SCANCODE_SEMICOLON, ';', ':');
	set(SDL_SCANCODE_APOSTROPHE, '\'', '"');
	set(SDL_SCANCODE_GRAVE, '`', '~');
	set(SDL_SCANCODE_COMMA, ',', '<');
	set(SDL_SCANCODE_PERIOD, '.', '>');
	set(SDL_SCANCODE_SLASH, '/', '?');
	set(SDL_SCANCODE_KP_DIVIDE, '/', '/');
	set(SDL_SCANCODE_KP_MULTIPLY, '*', '*');
	set(SDL_SCANCODE_KP_MINUS, '-', '-');
	set(SDL_SCANCODE_KP_PLUS, '+', '+');
	const char* keypad = "1234567890";
	for (int i = 0; i < 10; ++i)
		set(SDL_SCANCODE_KP_1 + i, keypad[i], keypad[i]);
	set(SDL_SCANCODE_KP_PERIOD, '.', '.');
}

void NInputHandler::OverrideGlyphSetName(NHashedString& name) const
{
	static const NHashedString xbox("Xbox", false);
	static const NHashedString gen("Gen", false);
	static const NHashedString ps("PS", false);
	if (name != xbox && name != gen && name != ps)
		return;
	const AvailableEnumedJoystick* record = GetSelectedRecord();
	if (record != nullptr)
		name = record->glyphSet;
}

void NInputHandler::ChangeCooperativeLevel(SDL_Window*, bool relativeMouse, bool, bool hideCursor)
{
	SDL_SetRelativeMouseMode(relativeMouse ? SDL_TRUE : SDL_FALSE);
	SDL_ShowCursor(hideCursor ? 0 : 1);
}

const AvailableEnumedJoystick* NInputHandler::GetSelectedRecord() const
{
	if (SelectedJoystick < 0 || static_cast<uint32_t>(SelectedJoystick) >= Joysticks.Count)
		return nullptr;
	return &Joysticks.Data[SelectedJoystick];
}
