#pragma once

#include <cstdint>

#include <SDL.h>

#include "core/NDelegate.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "input/NDefinedInput.h"
#include "input/NDeviceIdentifier.h"
#include "input/NInputTypes.h"

// One enumerated joystick.
struct AvailableEnumedJoystick
{
	NHashedString name;          // SDL's joystick name
	int32_t controllerSlot = -1; // 0 to 3 for a recognised Microsoft pad: opened as a game controller
	NHashedString glyphSet;      // "gen", "xbox" or "ps"
	NHashedString productKey;    // null, or the key of the pad's localizable product name
	NHashedString guidText;      // "%04x%04x_%02x" of vendor, product and slot (ff without a slot)
	NDeviceIdentifier identifier;
	int32_t deviceIndex = -1; // SDL device index at enumeration; the one opened on selection

	// The product name as GetSelectedJoystickName builds it for this record.
	NString GetProductName() const;

	// Maps a product key to a display name; the last registered function's result wins.
	static NDelegate<NString, NHashedString> dProductNameOverride;
};

typedef NUtilVector<AvailableEnumedJoystick> JoystickEnumResult;

// The single input-device object: polls keyboard, mouse and the one selected joystick or game
// controller into snapshots once per frame. Main thread only.
class NInputHandler
{
public:
	struct NRumbleWave
	{
		float start = 0.0f;
		float strength1 = 0.0f;
		float phaseEnd1 = 0.0f;
		float holdEnd1 = 0.0f;
		float releaseEnd1 = 0.0f;
		float strength2 = 0.0f;
		float phaseEnd2 = 0.0f;
		float holdEnd2 = 0.0f;
		float releaseEnd2 = 0.0f;
	};

	// Creates the handler on first use; from then on it watches SDL's key and mouse-button events.
	static NInputHandler* GetInstance();
	// Deletes the handler (nothing when there is none); the open SDL handles (class statics) stay
	// open. Call it before SDL's event part is shut down.
	static void DestroyInstance();

	// Takes one snapshot: previous := current, then reads SDL's mouse, keyboard and device state.
	// A key or mouse button pressed since the previous snapshot reads as held in this one even when
	// it was already released again, so a tap between two polls is one press, released in the next.
	// device is accepted and not consulted.
	void poll(float delta, EHighLevelDevice device);
	// Per-frame correction for one known pad (vendor 054c, product 05c4).
	void ModifyInput();
	// The character a key types: byte 0 plain, 1 shift, 2 caps lock, 3 both; 0 when none.
	uint8_t GetTranslatedChar(uint8_t key, bool shift, bool capsLock) const;
	// Down in the current snapshot and up in the previous one.
	bool KeyPressed(uint8_t key) const;
	// A key that acts when it goes down, again after firstDelay seconds while held, then every
	// interval seconds. Only one key repeats at a time, the last one that went down: it becomes the
	// snapshot's repeat key, whose countdown poll lowers.
	bool KeyRepeats(uint8_t key, float firstDelay, float interval);
	// Fills the key-to-character table (a US layout).
	void InitTransChars();
	// Replaces "Xbox", "Gen" or "PS" by the selected pad's glyph set; leaves other names alone.
	void OverrideGlyphSetName(NHashedString& name) const;
	void ChangeCooperativeLevel(SDL_Window* window, bool relativeMouse, bool, bool hideCursor);
	// No effect on this platform.
	void toggleXInput(bool) {}
	void ReacquireIfNeeded(bool) {}
	void Unacquire() {}
	void UpdateControllerAttachedState() {}

	// Joysticks. InitInputDevices always returns true.
	bool InitInputDevices(SDL_Window* window, void* nativeWindow, bool relativeMouse, bool);
	JoystickEnumResult EnumJoysticks();
	void ConfigureDeviceFromGUID(const uint8_t* guid, AvailableEnumedJoystick& record);
	// Next controller slot of this enumeration: 0 to 3, then -1.
	int32_t GetNextAvailableXInputIndex();
	// Selects the record at position index; an index outside the list unassigns.
	void CreateAvailableEnumedJoystick(SDL_Window* window, int index);
	void SelectPreferredJoystick(SDL_Window* window);
	// Selects the first record whose GUID text equals guidText (any case); sets notFound when none
	// does or the list is empty; never clears it; does nothing for a null or empty text.
	void SelectJoystickByGUID(SDL_Window* window, const char* guidText, bool& notFound);
	void SelectJoystickByName(SDL_Window* window, const char* name);
	void UnassignJoystick();
	NString GetSelectedJoystickName() const;
	// Null hashed string with no selection.
	NHashedString GetSelectedJoystickGUID() const;
	// 0, 0 with no selection.
	NDeviceIdentifier GetSelectedJoystickID() const;
	// Takes the resting state on the first frame after a plain joystick was opened.
	void TryCachingRestingAxes();

	// Reports an input that newly went down or crossed its threshold outward in the last poll;
	// input is untouched when false.
	bool GetAnyChangedInput(NDefinedInput& input) const;

	// Rumble bookkeeping on the rumble clock; nothing drives a device.
	void playRumble(float strength1, float first1, float hold1, float release1, float strength2, float first2,
	                float hold2, float release2);
	void stopRumble();
	void holdRumble(NHashedString name, float strength1, float first1, float strength2, float first2);
	void releaseRumble(NHashedString name, float hold1, float release1, float hold2, float release2);
	void updateRumble();
	void pauseRumble(bool paused) { bRumblePaused = paused; }

	// True while the selected device is open as a game controller.
	bool IsGameControllerSelected() const { return ControllerSlot >= 0; }

	int32_t NextControllerSlot = 0;
	bool bRestingAxesPending = false;
	int32_t ControllerSlot = -1;
	NUtilVector<AvailableEnumedJoystick> Joysticks;
	int32_t SelectedJoystick = -1;
	CompleteInputState CurrentState;
	CompleteInputState PreviousState;
	CompleteInputState RestingState;
	NUtilVector<NRumbleWave> AnonymousWaves;
	NUtilMap<NRumbleWave, NHashedString> NamedWaves;
	float RumbleClock = 0.0f;
	bool bRumblePaused = false;
	float MouseScale = 1.0f;
	float FrameDelta = 0.0f;
	float InvFrameDelta = 0.0f;
	uint8_t TranslatedChars[256][4] = {};

	static NInputHandler* Instance;
	static SDL_Joystick* sJoystick;
	static SDL_GameController* sGameController;

private:
	NInputHandler();
	~NInputHandler();
	const AvailableEnumedJoystick* GetSelectedRecord() const;
	// SDL event watch: latches key and mouse-button presses and releases as SDL queues them.
	static int SDLCALL LatchPress(void* handler, SDL_Event* event);

	// Presses seen since the last poll: keys by scancode, and SDL's mouse button mask.
	uint8_t LatchedKeys[256] = {};
	uint32_t LatchedButtons = 0;
	// Released since the last snapshot showed it held (a release after the poll, or one the snapshot
	// hid behind a latched press), and pressed again after such a release.
	uint8_t ReleasedKeys[256] = {};
	uint8_t RepressedKeys[256] = {};
	uint32_t ReleasedButtons = 0;
	uint32_t RepressedButtons = 0;
	// Pressed again after a release that the last poll showed: the next poll shows them held.
	uint8_t DeferredKeys[256] = {};
	uint32_t DeferredButtons = 0;
};
