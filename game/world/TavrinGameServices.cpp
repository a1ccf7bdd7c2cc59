#include "world/TavrinGameServices.h"

TavrinGameServices* TavrinGameServices::Instance = nullptr;

TavrinGameServices::~TavrinGameServices()
{
	// An implementation that forgot to remove itself leaves no dangling answer behind.
	RemoveServices();
}

void TavrinGameServices::RemoveServices()
{
	if (Instance == this)
		Instance = nullptr;
}
