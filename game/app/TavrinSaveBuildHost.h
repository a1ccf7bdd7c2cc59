#pragma once

// The game's answers to the save store (NSaveBuildHost): the build's changelists every save records.
#include "entity/NSaveBuildHost.h"

class TavrinSaveBuildHost : public NSaveBuildHost
{
public:
	// The game's SavedEngineChangelist.
	uint32_t GetEngineChangelist() override;
	// The game's SavedProjectChangelist.
	uint32_t GetProjectChangelist() override;
};
