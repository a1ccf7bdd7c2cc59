#pragma once

#include <cstdint>
#include <functional>

#include "entity/NSaveBuildHost.h"

namespace entitytest
{

// A save store's host a test installs for its own lifetime (the host it replaced comes back after it):
// each changelist is what the test's function answers, 0 while it sets none.
class FakeSaveBuildHost final : public NSaveBuildHost
{
public:
	FakeSaveBuildHost() : Previous(Installed()) { Install(this); }
	~FakeSaveBuildHost() override
	{
		if (Installed() == this)
			Install(Previous);
	}
	FakeSaveBuildHost(const FakeSaveBuildHost&) = delete;
	FakeSaveBuildHost& operator=(const FakeSaveBuildHost&) = delete;

	std::function<uint32_t()> Engine;
	std::function<uint32_t()> Project;

	uint32_t GetEngineChangelist() override { return Engine ? Engine() : 0u; }
	uint32_t GetProjectChangelist() override { return Project ? Project() : 0u; }

private:
	NSaveBuildHost* Previous = nullptr;
};

} // namespace entitytest
