#include "core/NSteamworks.h"

NSteamworks* NSteamworks::Instance = nullptr;

NSteamworks* NSteamworks::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NSteamworks();
	return Instance;
}
