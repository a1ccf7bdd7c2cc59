#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"

class NEntity;
class NFont;

// The calls the dialog box, the dialog trees and the popups make up into the application, which
// installs them at start-up. An unset hook answers the default named beside it.
struct NDialogHooks
{
	// The game's in-game font (dialog box); default: null (nothing is measured or drawn).
	static NFont* (*GetDefaultInGameFont)();
	// The game's default font (popups); default: null.
	static NFont* (*GetDefaultFont)();
	// The game's string resolver for a file name, section and key; default: the empty text.
	static NString (*ResolveLocSource)(const char* name, NHashedString section, NHashedString key);
	// Tells the game a dialog cue (DialogAudioCue); default: nothing.
	static void (*PlayDialogAudio)(int32_t cue);
	// Sets a named time-dilation factor; default: nothing.
	static void (*SetTimeDilationFactor)(NHashedString name, float factor);
	// The application's named (persistent) entity; default: null.
	static NEntity* (*GetNamedEntity)(NHashedString name);
	// The engine's frame time in seconds; default: 0.
	static float (*GetEngineFrameTime)();
	// The screen's width and height in pixels; default: 1024 x 768.
	static void (*GetScreenSize)(int32_t& width, int32_t& height);

	static NFont* CallGetDefaultInGameFont();
	static NFont* CallGetDefaultFont();
	static NString CallResolveLocSource(const char* name, NHashedString section, NHashedString key);
	static void CallPlayDialogAudio(int32_t cue);
	static void CallSetTimeDilationFactor(NHashedString name, float factor);
	static NEntity* CallGetNamedEntity(NHashedString name);
	static float CallGetEngineFrameTime();
	static void CallGetScreenSize(int32_t& width, int32_t& height);
	// Restores every hook to null.
	static void Reset();
};
