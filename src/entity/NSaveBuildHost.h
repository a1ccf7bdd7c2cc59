#pragma once

#include <cstdint>

// What the save store asks of the game above it: the changelist numbers of the running build, which
// every save file records and a loaded file is compared with. The game installs its host; without a
// host both are 0. Main thread only.
class NSaveBuildHost
{
public:
	virtual ~NSaveBuildHost() = default;

	virtual uint32_t GetEngineChangelist() = 0;
	virtual uint32_t GetProjectChangelist() = 0;

	// The installed host (not owned), or null.
	static NSaveBuildHost* Installed();
	// Installs host (null removes it).
	static void Install(NSaveBuildHost* host);

	// The installed host's answers; without one 0.
	static uint32_t CallGetEngineChangelist();
	static uint32_t CallGetProjectChangelist();
};
