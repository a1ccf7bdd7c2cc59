/*
 * Routes the dialog UI's requests through static function pointers, one per request, with a
 * wrapper that tests its own pointer before calling through it. The hooks are independent: an
 * application may install the fonts and leave the audio null. The pointers are plain process-wide
 * state without a lock, read once for the test and again for the call, so they must not be changed
 * from another thread while a wrapper runs.
 */
#include "ui/NDialogHooks.h"

NFont* (*NDialogHooks::GetDefaultInGameFont)() = nullptr;
NFont* (*NDialogHooks::GetDefaultFont)() = nullptr;
NString (*NDialogHooks::ResolveLocSource)(const char*, NHashedString, NHashedString) = nullptr;
void (*NDialogHooks::PlayDialogAudio)(int32_t) = nullptr;
void (*NDialogHooks::SetTimeDilationFactor)(NHashedString, float) = nullptr;
NEntity* (*NDialogHooks::GetNamedEntity)(NHashedString) = nullptr;
float (*NDialogHooks::GetEngineFrameTime)() = nullptr;
void (*NDialogHooks::GetScreenSize)(int32_t&, int32_t&) = nullptr;

NFont* NDialogHooks::CallGetDefaultInGameFont()
{
	return GetDefaultInGameFont != nullptr ? GetDefaultInGameFont() : nullptr;
}

NFont* NDialogHooks::CallGetDefaultFont()
{
	return GetDefaultFont != nullptr ? GetDefaultFont() : nullptr;
}

NString NDialogHooks::CallResolveLocSource(const char* name, NHashedString section, NHashedString key)
{
	return ResolveLocSource != nullptr ? ResolveLocSource(name, section, key) : NString("");
}

void NDialogHooks::CallPlayDialogAudio(int32_t cue)
{
	if (PlayDialogAudio != nullptr)
		PlayDialogAudio(cue);
}

void NDialogHooks::CallSetTimeDilationFactor(NHashedString name, float factor)
{
	if (SetTimeDilationFactor != nullptr)
		SetTimeDilationFactor(name, factor);
}

NEntity* NDialogHooks::CallGetNamedEntity(NHashedString name)
{
	return GetNamedEntity != nullptr ? GetNamedEntity(name) : nullptr;
}

float NDialogHooks::CallGetEngineFrameTime()
{
	return GetEngineFrameTime != nullptr ? GetEngineFrameTime() : 0.0f;
}

void NDialogHooks::CallGetScreenSize(int32_t& width, int32_t& height)
{
	// Both defaults are stored first, so a hook that leaves width alone still yields 1024, and the
	// caller's incoming values never survive.
	width = 1024;
	height = 768;
	if (GetScreenSize != nullptr)
		GetScreenSize(width, height);
}

void NDialogHooks::Reset()
{
	GetDefaultInGameFont = nullptr;
	GetDefaultFont = nullptr;
	ResolveLocSource = nullptr;
	PlayDialogAudio = nullptr;
	SetTimeDilationFactor = nullptr;
	GetNamedEntity = nullptr;
	GetEngineFrameTime = nullptr;
	GetScreenSize = nullptr;
}
