/*
 * Supplies default answers for the product's settings and manages the one settings object, which
 * GetInstance creates on first demand.
 */
#include "core/NCore.h"

NCore* NCore::Instance = nullptr;
bool NCore::WantsToQuit = false;

NCore::~NCore() = default;

const char* NCore::GetConfigFolderName()
{
	return "Config/";
}
const char* NCore::GetLocalizationFolderName()
{
	return "Localization/";
}
const char* NCore::GetLogsFolderName()
{
	return "Logs/";
}
const char* NCore::GetLocalAppDataPathName()
{
	return "Vorn Core";
}
const char* NCore::GetPublisherName()
{
	return "Drellwick Games";
}
const char* NCore::GetLocalAppDataSubfolderName()
{
	return "My Games";
}
bool NCore::IsUTF8()
{
	return true;
}
bool NCore::IsCommandLineTool()
{
	return true;
}
void NCore::DebuggerHook() {}
bool NCore::DoLogging()
{
	return false;
}
void NCore::SetDoLogging(bool) {}
void NCore::OnQuit() {}

void NCore::DestroyInstance()
{
	delete Instance;
	// Clearing the pointer lets GetInstance make a new object and a repeated call delete nothing.
	Instance = nullptr;
}

NCore* NCore::GetInstance()
{
	// WantsToQuit blocks creation only; an object still present is returned.
	if (Instance == nullptr && !WantsToQuit)
		Instance = new NCore();
	return Instance;
}
