#pragma once

// The game's answers to the world objects (ObjectsHost): its group manager.
#include "objects/ObjectsHost.h"

class TavrinGame;

class TavrinObjectsHost : public ObjectsHost
{
public:
	explicit TavrinObjectsHost(TavrinGame& game) : Game(game) {}

	NEntity* GetGroupManager() override;

private:
	TavrinGame& Game;
};
