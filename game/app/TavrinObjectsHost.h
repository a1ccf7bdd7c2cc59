#pragma once

// The game's answers to the world objects (ObjectsHost): its group manager and its string tables.
#include "objects/ObjectsHost.h"

class TavrinGame;

class TavrinObjectsHost : public ObjectsHost
{
public:
	explicit TavrinObjectsHost(TavrinGame& game) : Game(game) {}

	NEntity* GetGroupManager() override;
	// The game's ResolveLocSource.
	NString ResolveLocSource(const char* file, NHashedString section, NHashedString key) override;

private:
	TavrinGame& Game;
};
