#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"

class NEntity;
class NFont;

// What the dialog box, the dialog trees and the popups ask of the game above them: its fonts, its
// string resolver, its dialog sounds and time dilation, its named entities, its frame time and its
// screen size. The base game installs its host while it runs; without a host each static call
// answers the default named beside it. Main thread only.
class NDialogHost
{
public:
	virtual ~NDialogHost() = default;

	// The game's in-game font (the dialog box), not owned; null: nothing is measured or drawn.
	virtual NFont* GetDefaultInGameFont() = 0;
	// The game's default font (the popups), not owned.
	virtual NFont* GetDefaultFont() = 0;
	// The game's text for a string file name, section and key.
	virtual NString ResolveLocSource(const char* name, NHashedString section, NHashedString key) = 0;
	// Tells the game a dialog cue (DialogAudioCue).
	virtual void PlayDialogAudio(int32_t cue) = 0;
	// Sets a named time-dilation factor.
	virtual void SetTimeDilationFactor(NHashedString name, float factor) = 0;
	// The game's named (persistent) entity, or null.
	virtual NEntity* GetNamedEntity(NHashedString name) = 0;
	// The engine's frame time in seconds.
	virtual float GetEngineFrameTime() = 0;
	// The screen's width and height in pixels.
	virtual void GetScreenSize(int32_t& width, int32_t& height) = 0;

	// The installed host (not owned), or null.
	static NDialogHost* Installed();
	// Installs host (null removes it).
	static void Install(NDialogHost* host);

	// The installed host's answers; without one: null fonts, the empty text, no sound, no dilation,
	// no entity, frame time 0 and a 1024 x 768 screen.
	static NFont* CallGetDefaultInGameFont();
	static NFont* CallGetDefaultFont();
	static NString CallResolveLocSource(const char* name, NHashedString section, NHashedString key);
	static void CallPlayDialogAudio(int32_t cue);
	static void CallSetTimeDilationFactor(NHashedString name, float factor);
	static NEntity* CallGetNamedEntity(NHashedString name);
	static float CallGetEngineFrameTime();
	static void CallGetScreenSize(int32_t& width, int32_t& height);
};
