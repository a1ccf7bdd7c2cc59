/*
 * Creates one shared object on demand and deletes it on request.
 */
#include "core/NSteamworks.h"

NSteamworks* NSteamworks::Instance = nullptr;

void NSteamworks::DestroyInstance()
{
	delete Instance;
	// Without this reset, GetInstance would return the deleted object.
	Instance = nullptr;
}

NSteamworks* NSteamworks::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NSteamworks();
	return Instance;
}
