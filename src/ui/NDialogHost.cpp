/*
 * Forwards static calls to the virtual methods of one installed host and supplies fixed answers
 * while there is none. The host pointer is file-local and shared by all callers. Install only
 * swaps the pointer and deletes nothing, so whoever installs a host must keep it alive until
 * another, or null, takes its place.
 */
#include "ui/NDialogHost.h"

namespace
{
NDialogHost* InstalledHost = nullptr;
}

NDialogHost* NDialogHost::Installed()
{
	return InstalledHost;
}

void NDialogHost::Install(NDialogHost* host)
{
	InstalledHost = host;
}

NFont* NDialogHost::CallGetDefaultInGameFont()
{
	return InstalledHost != nullptr ? InstalledHost->GetDefaultInGameFont() : nullptr;
}

NFont* NDialogHost::CallGetDefaultFont()
{
	return InstalledHost != nullptr ? InstalledHost->GetDefaultFont() : nullptr;
}

NString NDialogHost::CallResolveLocSource(const char* name, NHashedString section, NHashedString key)
{
	return InstalledHost != nullptr ? InstalledHost->ResolveLocSource(name, section, key) : NString("");
}

void NDialogHost::CallPlayDialogAudio(int32_t cue)
{
	if (InstalledHost != nullptr)
		InstalledHost->PlayDialogAudio(cue);
}

void NDialogHost::CallSetTimeDilationFactor(NHashedString name, float factor)
{
	if (InstalledHost != nullptr)
		InstalledHost->SetTimeDilationFactor(name, factor);
}

NEntity* NDialogHost::CallGetNamedEntity(NHashedString name)
{
	return InstalledHost != nullptr ? InstalledHost->GetNamedEntity(name) : nullptr;
}

float NDialogHost::CallGetEngineFrameTime()
{
	return InstalledHost != nullptr ? InstalledHost->GetEngineFrameTime() : 0.0f;
}

void NDialogHost::CallGetScreenSize(int32_t& width, int32_t& height)
{
	// Written before the test, so these sizes also stand when a host sets neither reference.
	width = 1024;
	height = 768;
	if (InstalledHost != nullptr)
		InstalledHost->GetScreenSize(width, height);
}
